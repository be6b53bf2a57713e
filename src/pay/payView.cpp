/*
 * Lays out a one-row bar from the frame it is given and passes button taps on to the caller's
 * handler. Positions are worked out once, in initWithFrame.
 */
#include "pay/payView.h"

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"

void payView::initWithFrame(const kit::Rect& frame, const std::string& btnTitle, std::function<void()> handler) {
  kit::View::initWithFrame(frame);
  // Kept in a member because the tap closure reads handler_ when the tap comes, not when the
  // button is built.
  handler_ = std::move(handler);
  const double w = frame.size.width, h = frame.size.height;
  setBackgroundColor(kit::Color::whiteColor());
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xDFDFDF));
  auto caption = CreateWidget::createLabelWith({15, (h - 20) / 2, 50, 20}, 15, std::nullopt, colorWithHex(0x333333));
  caption->setText("合计：");
  addSubview(caption);
  // The 125 points taken off on the right are the button's 115 plus a gap of 10. At width 320 the
  // total runs from 62 to 195 and the button from 205 to 305.
  totalLabel_ =
      CreateWidget::createLabelWith({62, (h - 20) / 2, w - 62 - 125, 20}, 17, std::nullopt, colorWithHex(0xFF4770));
  addSubview(totalLabel_);
  payButton_ = CreateWidget::createButtonWithFrame({w - 115, (h - 36) / 2, 100, 36}, btnTitle, kit::Color::whiteColor(),
                                                   vzfont::appFont(15),
                                                   kit::guard(weakSelf<payView>(),
                                                              [this] {
                                                                // An empty std::function would throw when called, so
                                                                // a bar built without a handler ignores taps.
                                                                if (handler_) handler_();
                                                              }),
                                                   this);
  payButton_->setBackgroundColor(CreateWidget::getColor());
  addSubview(payButton_);
}
