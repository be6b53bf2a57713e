/*
 * Lays out a payment bar once, from the width it is given: a measured caption, the total right
 * after it and the pay button at the right edge. A tap on the button goes through payorder to the
 * stored handler. The total starts empty and is left for the owner to fill.
 */
#include "ui/pay/payView.h"

#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"

namespace {
constexpr double kCaptionLeft = 15, kCaptionTop = 17, kCaptionHeight = 20;
constexpr double kButtonWidth = 94, kButtonHeight = 35, kButtonRight = 15, kButtonTop = 9;
constexpr char kCaption[] = "合计：";
}  // namespace

void payView::initWithFrame(const kit::Rect& frame, const std::string& btnTitle, std::function<void()> handler) {
  // The height passed in is ignored in favour of kHeight. This must come before setUpView, which
  // reads its width from frame().
  kit::View::initWithFrame({frame.origin.x, frame.origin.y, frame.size.width, kHeight});
  if (handler) handler_ = std::move(handler);
  setUpView(btnTitle);
}

void payView::setUpView(const std::string& btnTitle) {
  const double w = frame().size.width;
  setBackgroundColor(kit::Color::whiteColor());
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xCDCDCD));

  const auto captionFont = vzfont::appFont(15);
  // Measured with unlimited width so that the caption stays on one line; if it came out 45 wide,
  // the total would start at 15 + 45 = 60.
  const double captionWidth =
      VZStringUtil::getSizeWith(kCaption, captionFont, {std::numeric_limits<double>::max(), kCaptionHeight}).width;
  auto caption = CreateWidget::createLabelWith({kCaptionLeft, kCaptionTop, captionWidth, kCaptionHeight}, 15,
                                               std::nullopt, colorWithHex(0x666666));
  caption->setText(kCaption);
  addSubview(caption);

  totalLabel_ = vzlabel::clear({kCaptionLeft + captionWidth, kCaptionTop, w / 2, kCaptionHeight},
                               kit::Font::boldSystem(17), colorWithHex(0xFF4770));
  addSubview(totalLabel_);

  // At width 320 the button starts at 320 - 15 - 94 = 211, and 9 + 35 leaves 9 points below it in
  // the 53-point bar. The action is tied to a weak reference because the bar owns the button, and
  // a strong one would keep both alive.
  payButton_ = CreateWidget::createButtonWithFrame(
      {w - kButtonRight - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight}, btnTitle, kit::Color::whiteColor(),
      vzfont::appFont(15), kit::guard(weakSelf<payView>(), [this] { payorder(); }), this);
  payButton_->layer()->setCornerRadius(2);
  payButton_->setBackgroundColor(colorWithHex(0xFF4770));
  addSubview(payButton_);
}

void payView::payorder() {
  if (handler_) handler_();
}
