/*
 * Lays out a grey lead-in text and a tappable link side by side, and passes a tap on the link to
 * the delegate. The link's position is derived from the measured width of the text.
 */
#include "account/VZProtocolView.h"

#include "account/VZAccountParts.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"

namespace {
constexpr double kHeight = 30;
constexpr const char* kLeadingText = "点击-确定,即表示您同意";
constexpr const char* kLinkText = "《甲漆坊平台用户隐私协议》";
}  // namespace

void VZProtocolView::initWithFrame(const kit::Rect& frame) {
  // The caller's height is ignored; origin and width are kept.
  kit::View::initWithFrame({frame.origin.x, frame.origin.y, frame.size.width, kHeight});
  const kit::Font font = vzfont::appFont(11);
  const kit::Size measured = VZStringUtil::getSizeWith(kLeadingText, font, {1e6, 12});
  // If the text measures 120 wide, the label becomes 122 wide and the link below starts at x = 15
  // + 122 = 137, y = 5 + 1 = 6.
  agreeLabel_ = vzlabel::clear({15, 5, measured.width + 2, 20}, font, colorWithHex(0x999999));
  agreeLabel_->setText(kLeadingText);
  addSubview(agreeLabel_);

  const kit::Rect label = agreeLabel_->frame();
  linkButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  linkButton_->initWithFrame({label.origin.x + label.size.width, label.origin.y + 1, 180, 20});
  linkButton_->setTitle(std::string(kLinkText), kit::ControlStateNormal);
  linkButton_->titleLabel()->setFont(font);
  linkButton_->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  linkButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  linkButton_->setContentVerticalAlignment(kit::ControlContentVerticalAlignment::Center);
  linkButton_->addTarget(
      this, [this] { showProtocol(); }, kit::ControlEventTouchUpInside);
  addSubview(linkButton_);
}

void VZProtocolView::showProtocol() {
  // The delegate is held weakly, so a tap after it is gone does nothing.
  if (auto d = delegate()) d->showProtocols();
}
