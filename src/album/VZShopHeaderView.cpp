/*
 * Builds a panel whose rows depend on the header type, all in one pass from initWithFrame. Type 0
 * gets two tappable rows, type 1 a single text row, and other types just an empty top row, so the
 * labels of a layout not built stay null. A tap goes from its button through an action method to
 * the delegate, which is held weakly: once it is gone, taps are dropped.
 */
#include "album/VZShopHeaderView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/core/Guard.h"

namespace {

std::shared_ptr<kit::View> rowView(const kit::Rect& frame, kit::Color colour) {
  return vzview::filled(frame, colour);
}

std::shared_ptr<kit::Label> rowLabel(const kit::Rect& frame, double size, uint32_t colour) {
  auto l = vzlabel::make(frame, size, colour);
  l->setTextAlignment(kit::TextAlignment::Left);
  return l;
}

}  // namespace

void VZShopHeaderView::initWithFrame(const kit::Rect& frame, int headerType) {
  kit::View::initWithFrame(frame);
  headerType_ = headerType;
  setBackgroundColor(kit::Color::whiteColor());
  layer()->setCornerRadius(5);
  // Reads the bounds and `headerType_`, so both are set before it.
  customView();
}

void VZShopHeaderView::customView() {
  topView_ = rowView({0, 0, 300, 44}, kit::Color::clearColor());
  addSubview(topView_);
  if (headerType_ == 1) {
    addSubview(rowView({0, 44, bounds().size.width, 0.5}, colorWithHex(0xCCCCCC)));
    collectDes_ = rowLabel({15, 15, topView_->frame().width() - 10, 16}, 15, 0x666666);
    collectDes_->setNumberOfLines(1);
    topView_->addSubview(collectDes_);
    return;
  }
  if (headerType_ != 0) return;
  auto weak = weakSelf<VZShopHeaderView>();
  addSubview(rowView({0, 44, 300, 0.5}, colorWithHex(0xCCCCCC)));
  placeBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  placeBtn_->setFrame({0, 0, 300, 40});
  // This view holds the button, so the handler keeps just a weak reference back; an owning one
  // would form a cycle.
  placeBtn_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { placeBtnAction(); })),
                       kit::ControlEventTouchUpInside);
  // Added before the picture and the label, which are drawn over it.
  topView_->addSubview(placeBtn_);
  placeImage_ = vzview::picture({13, 18, 7, 10}, resourceImage("shopPlace1@2x", "png"));
  topView_->addSubview(placeImage_);
  // x = 13 + 7 + 13 = 33, which is 13 points clear of the picture; the wider phone picture puts
  // its label at 39.
  placeLabel_ = rowLabel({placeImage_->frame().maxX() + 13, 15, 220, 15}, 12, 0x333333);
  placeLabel_->setAdjustsFontSizeToFitWidth(true);
  placeLabel_->setMinimumScaleFactor(8);
  topView_->addSubview(placeLabel_);

  // Starts at 45, just below the rule that fills 44 to 44.5.
  bottomView_ = rowView({0, 45, 300, 44}, kit::Color::clearColor());
  addSubview(bottomView_);
  phoneBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  phoneBtn_->setFrame({0, 0, 300, 40});
  phoneBtn_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { phoneBtnAction(); })),
                       kit::ControlEventTouchUpInside);
  bottomView_->addSubview(phoneBtn_);
  phoneImage_ = vzview::picture({13, 16, 13, 14}, resourceImage("shopPhoneBtn@2x", "png"));
  bottomView_->addSubview(phoneImage_);
  phoneLabel_ = rowLabel({phoneImage_->frame().maxX() + 13, 15, 220, 15}, 12, 0x333333);
  bottomView_->addSubview(phoneLabel_);
}

void VZShopHeaderView::placeBtnAction() {
  if (auto d = delegate()) d->onPlaceClick();
}

void VZShopHeaderView::phoneBtnAction() {
  if (auto d = delegate()) d->onPhoneClick();
}

void VZShopHeaderView::onUserHeaderTap() {
  if (auto d = delegate()) d->onUserHeaderTap();
}
