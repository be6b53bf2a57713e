#include "ui/VZOrderDetailCustomNavView.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/views/Layer.h"

namespace {

constexpr double kButtonWidth = 60;
constexpr double kStatusBar = 20;

}  // namespace

void VZOrderDetailCustomNavView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  toolbarView_ = kit::make<kit::View>();
  toolbarView_->initWithFrame(bounds());
  toolbarView_->setBackgroundColor(kit::Color::whiteColor());
  toolbarView_->layer()->setBorderWidth(0.5);
  toolbarView_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  addSubview(toolbarView_);

  maskImageView_ = kit::make<kit::ImageView>();
  maskImageView_->initWithFrame(bounds());
  maskImageView_->setImage(kit::Image::imageNamed("order_mask_top.png"));
  maskImageView_->setAlpha(0.8);
  addSubview(maskImageView_);

  auto button = [this](void (VZOrderDetailCustomNavViewDelegate::*event)()) {
    auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
    b->addTarget(
        this,
        [weak = weakSelf<VZOrderDetailCustomNavView>(), event](kit::Control&) {
          auto bar = weak.lock();
          if (auto d = bar ? bar->delegate() : nullptr) ((*d).*event)();
        },
        kit::ControlEventTouchUpInside);
    addSubview(b);
    return b;
  };
  backButton_ = button(&VZOrderDetailCustomNavViewDelegate::clickBackButton);
  shareButton_ = button(&VZOrderDetailCustomNavViewDelegate::clickShareButton);
  layoutSubviews();
}

void VZOrderDetailCustomNavView::layoutSubviews() {
  kit::View::layoutSubviews();
  const auto b = bounds();
  toolbarView_->setFrame(b);
  maskImageView_->setFrame(b);
  const double h = std::max(0.0, b.size.height - kStatusBar);
  backButton_->setFrame({0, kStatusBar, kButtonWidth, h});
  shareButton_->setFrame({b.size.width - kButtonWidth, kStatusBar, kButtonWidth, h});
}
