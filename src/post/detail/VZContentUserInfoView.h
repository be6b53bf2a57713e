#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "post/detail/VZContentUserInfoViewDelegate.h"

class GlobalDataModel;
class VZUserInfoItem;

// The author bar at the top of a post: round avatar, nick, signature and the follow button, whose
// picture shows whether the viewer follows the author (hidden on the viewer's own post).
class VZContentUserInfoView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void fillUserInfo(const std::shared_ptr<VZUserInfoItem>& user);
  void layoutSubviews() override;
  void onHeaderTap();
  void onFollowTap();

  std::shared_ptr<VZContentUserInfoViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZContentUserInfoViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  const std::shared_ptr<kit::ImageView>& headerImageView() const { return headerImageView_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblInfo() const { return lblInfo_; }
  const std::shared_ptr<kit::Button>& followBtn() const { return followBtn_; }
  const std::shared_ptr<kit::ImageView>& lineImageView() const { return lineImageView_; }

 private:
  std::weak_ptr<VZContentUserInfoViewDelegate> delegate_;
  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::shared_ptr<kit::ImageView> headerImageView_, lineImageView_;
  std::shared_ptr<kit::Label> lblName_, lblInfo_;
  std::shared_ptr<kit::Button> followBtn_;
  std::shared_ptr<GlobalDataModel> gdm_;
};
