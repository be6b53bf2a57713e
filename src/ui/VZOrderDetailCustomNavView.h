#pragma once

#include <memory>

#include "kit/views/View.h"

namespace kit {
class Button;
class ImageView;
}  // namespace kit

// What a page hears of its own top bar. Both do nothing unless the page answers them.
class VZOrderDetailCustomNavViewDelegate {
 public:
  virtual ~VZOrderDetailCustomNavViewDelegate() = default;
  virtual void clickBackButton() {}
  virtual void clickShareButton() {}
};

// A page's own transparent top bar: a bar face that pages fade in as they scroll
// (`toolbarView`, with a grey hairline border), a dark shade over it for light pictures below
// (`maskImageView`, "order_mask_top", alpha 0.8 at first), and a button at each end.
class VZOrderDetailCustomNavView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;

  std::shared_ptr<VZOrderDetailCustomNavViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZOrderDetailCustomNavViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& toolbarView() const { return toolbarView_; }
  const std::shared_ptr<kit::ImageView>& maskImageView() const { return maskImageView_; }
  const std::shared_ptr<kit::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<kit::Button>& shareButton() const { return shareButton_; }

 private:
  std::weak_ptr<VZOrderDetailCustomNavViewDelegate> delegate_;
  std::shared_ptr<kit::View> toolbarView_;
  std::shared_ptr<kit::ImageView> maskImageView_;
  std::shared_ptr<kit::Button> backButton_;
  std::shared_ptr<kit::Button> shareButton_;
};
