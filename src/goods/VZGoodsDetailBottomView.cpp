/*
 * Builds a bar with two buttons and passes their taps to a delegate. Each button's closure calls
 * an action method, which forwards to the delegate if it still exists; without one the tap does
 * nothing. The frames are computed once, during initialisation, from the bar's height and the
 * screen's width.
 */
#include "goods/VZGoodsDetailBottomView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailBottomViewDelegate.h"
#include "goods/VZGoodsDetailLayout.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"

void VZGoodsDetailBottomView::initGoodsBottomWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double h = frame.size.height;
  // The view owns the buttons and they hold these closures, so a strong reference would form a
  // cycle and keep the bar alive.
  auto weak = weakSelf<VZGoodsDetailBottomView>();

  contactServiceButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  contactServiceButton_->setFrame({0, (h - 30) / 2, 120, 30});
  contactServiceButton_->setTitle(std::string("联系客服"), kit::ControlStateNormal);
  contactServiceButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  contactServiceButton_->titleLabel()->setFont(vzfont::appFont(15));
  contactServiceButton_->setImage(kit::Image::imageNamed("contactService"), kit::ControlStateNormal);
  // From the left edge: the icon 15 points in, the title after it.
  contactServiceButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  contactServiceButton_->setTitleEdgeInsets({0, 16, 0, 14});
  // Insets of 15 and 85 leave 120 - 15 - 85 = 20 points of width for the icon.
  contactServiceButton_->setImageEdgeInsets({0, 15, 0, 85});
  contactServiceButton_->setBackgroundColor(kit::Color::clearColor());
  contactServiceButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->contactServiceAction();
      },
      kit::ControlEventTouchUpInside);
  addSubview(contactServiceButton_);

  orderButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Placed from the screen's width, not the frame's, so the bar is expected to span the screen. At
  // a width of 320 the button runs from 206 to 305, leaving 15 points at the right.
  orderButton_->setFrame({vzgoodsdetail::screenWidth() - 15 - 99, (h - 37) / 2, 99, 37});
  orderButton_->setTitle(std::string("立即预约"), kit::ControlStateNormal);
  orderButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  orderButton_->titleLabel()->setFont(vzfont::appFont(15));
  orderButton_->setBackgroundColor(colorWithHex(0xFF4770));
  orderButton_->layer()->setCornerRadius(2);
  orderButton_->setClipsToBounds(true);
  orderButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->orderAction();
      },
      kit::ControlEventTouchUpInside);
  addSubview(orderButton_);
}

void VZGoodsDetailBottomView::contactServiceAction() {
  if (auto d = delegate()) d->clickContactService();
}

void VZGoodsDetailBottomView::orderAction() {
  if (auto d = delegate()) d->clickGoOrder();
}
