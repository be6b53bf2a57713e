/*
 * Builds a transparent top bar and changes its look as the page scrolls. initWithFrame stacks the
 * frosted face, the shade and the two buttons; followContentOffset then turns an offset into
 * alphas, button images and the grey_ flag. applyStatusBarStyle reads that flag, so a page calls
 * it after followContentOffset, or the status bar lags behind the icons. Taps go from the buttons
 * through backAction and shareAction to the weakly held delegate.
 */
#include "ui/VZOrderDetailCustomNavView.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Application.h"
#include "kit/views/Layer.h"
#include "kit/views/VisualEffectView.h"

namespace {

constexpr double kButtonWidth = 60;
constexpr double kBackHeight = 40;
constexpr double kShareHeight = 44;
// The buttons are centred in the 44 points under the 20-point status bar: 10 points below the
// middle of a 64-point bar.
constexpr double kCentreDrop = 10;
// A share of kFadeDistance: 0.7 × 150 puts the change of icons at about 105 points of scrolling.
constexpr double kGreyFrom = 0.7;

}  // namespace

void VZOrderDetailCustomNavView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());

  toolbarView_ = kit::make<kit::VisualEffectView>();
  toolbarView_->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::ExtraLight));
  toolbarView_->setFrame(bounds());
  toolbarView_->layer()->setBorderWidth(0.5);
  toolbarView_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  toolbarView_->setAlpha(0);  // see-through until the page raises it
  addSubview(toolbarView_);

  maskImageView_ = vzview::picture(bounds(), kit::Image::imageNamed("order_mask_top"));
  maskImageView_->setAlpha(0.8);
  addSubview(maskImageView_);

  // The bar owns its buttons, so their actions hold it weakly; a strong capture would keep the bar
  // alive through its own children.
  auto button = [this](const char* image, kit::EdgeInsets insets, void (VZOrderDetailCustomNavView::*action)()) {
    auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
    b->setImage(kit::Image::imageNamed(image), kit::ControlStateNormal);
    b->setImageEdgeInsets(insets);
    b->addTarget(
        this,
        [weak = weakSelf<VZOrderDetailCustomNavView>(), action](kit::Control&) {
          if (auto bar = weak.lock()) ((*bar).*action)();
        },
        kit::ControlEventTouchUpInside);
    addSubview(b);
    return b;
  };
  // The insets narrow the image area inside the 60-point button: 60 - 13 - 28 = 19 points here,
  // and 60 - 25 - 15 = 20 for the share icon.
  backButton_ = button("3tagOtherBackNor", {0, 13, 0, 28}, &VZOrderDetailCustomNavView::backAction);
  shareButton_ = button("share_white_icon", {0, 25, 0, 15}, &VZOrderDetailCustomNavView::shareAction);
  layoutSubviews();
}

std::shared_ptr<kit::View> VZOrderDetailCustomNavView::toolbarView() const {
  return toolbarView_;
}

void VZOrderDetailCustomNavView::layoutSubviews() {
  kit::View::layoutSubviews();
  if (!toolbarView_) return;
  const auto b = bounds();
  toolbarView_->setFrame(b);
  // For a bar 64 high the centre is 64 / 2 + 10 = 42, so the back button spans 22 to 62 and the
  // share button 20 to 64.
  const double centreY = b.size.height / 2 + kCentreDrop;
  backButton_->setFrame({0, centreY - kBackHeight / 2, kButtonWidth, kBackHeight});
  shareButton_->setFrame({b.size.width - kButtonWidth, centreY - kShareHeight / 2, kButtonWidth, kShareHeight});
}

void VZOrderDetailCustomNavView::backAction() {
  // The locked pointer keeps the delegate alive during the call; once the page is gone, the tap
  // does nothing.
  if (auto d = delegate()) d->clickBackButton();
}

void VZOrderDetailCustomNavView::shareAction() {
  if (auto d = delegate()) d->clickShareButton();
}

void VZOrderDetailCustomNavView::followContentOffset(double y, Fade fade) {
  if (y < 0) return;
  // Capped at 1 to stay a valid alpha: y = 75 gives 0.5, y = 300 gives 1.
  const double ratio = std::min(1.0, y / kFadeDistance);
  toolbarView_->setAlpha(ratio);
  // Past the fade the face is opaque, so the grey icons hold however fast the content got there.
  const bool grey = ratio >= kGreyFrom;
  // Stored before the early return below, so the status bar follows the back button in both fade
  // modes.
  grey_ = grey;
  backButton_->setImage(kit::Image::imageNamed(grey ? "3tagOtherBackHit" : "3tagOtherBackNor"),
                        kit::ControlStateNormal);
  if (fade == Fade::FaceAndBack) return;
  // Starts at 120 / 150 = 0.8, the alpha set in initWithFrame, and reaches 0 at y = 120, before
  // the face is fully opaque at 150.
  maskImageView_->setAlpha(std::max(0.0, (120 - y) / kFadeDistance));
  shareButton_->setImage(kit::Image::imageNamed(grey ? "share_gray_icon" : "share_white_icon"),
                         kit::ControlStateNormal);
}

void VZOrderDetailCustomNavView::applyStatusBarStyle(const kit::ViewController& page) const {
  auto nav = page.navigationController();
  // The page is compared by address with the top of the stack, so a page outside a navigation
  // controller leaves the style alone.
  if (!nav || nav->topViewController().get() != &page || page.presentedViewController()) return;
  const auto style = grey_ ? kit::StatusBarStyle::Default : kit::StatusBarStyle::LightContent;
  kit::Application::sharedApplication().setStatusBarStyle(static_cast<int64_t>(style));
}

void VZOrderDetailCustomNavView::restoreStatusBarStyle() {
  kit::Application::sharedApplication().setStatusBarStyle(static_cast<int64_t>(kit::StatusBarStyle::Default));
}
