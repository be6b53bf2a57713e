#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/post/VZContentTabBarDelegate.h"

// The bar of four equal buttons under a post: like, comment, collect and share. It draws and
// reports taps; its owner sets the like and collect icons and enables the like button.
class VZContentTabBar : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void likeBtnClick();
  void discussBtnClick();
  void collectBtnClick();
  void shareBtnClick();

  std::shared_ptr<VZContentTabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZContentTabBarDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Button>& likeBtn() const { return likeBtn_; }
  const std::shared_ptr<kit::ImageView>& likeBtnImage() const { return likeBtnImage_; }
  const std::shared_ptr<kit::ImageView>& commentBtnImage() const { return commentBtnImage_; }
  const std::shared_ptr<kit::ImageView>& collectBtnImage() const { return collectBtnImage_; }
  const std::shared_ptr<kit::ImageView>& shareBtnImage() const { return shareBtnImage_; }

 private:
  std::weak_ptr<VZContentTabBarDelegate> delegate_;
  std::shared_ptr<kit::Button> likeBtn_;
  std::shared_ptr<kit::ImageView> likeBtnImage_, commentBtnImage_, collectBtnImage_, shareBtnImage_;
};
