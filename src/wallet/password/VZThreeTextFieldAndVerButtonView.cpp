/*
 * Builds the three stacked entry rows and the get-code button, and switches that button between
 * its looks. The page drives the button through the three public setters, which all go through
 * setButton, so title, colour and tappability change together. A tap travels the other way,
 * through getMessageCodeAction to the weak delegate. No timer runs here: the owner supplies each
 * countdown text and decides when the button becomes tappable again.
 */
#include "wallet/password/VZThreeTextFieldAndVerButtonView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "wallet/password/VZCustomPayPasswordView.h"

namespace {

constexpr double kRow = VZThreeTextFieldAndVerButtonView::kRowHeight;

// A null placeholder leaves the field without a hint from this form, as for the third row, whose
// hint the owner sets.
std::shared_ptr<VZCustomPayPasswordView> row(double y, double w, bool top, const char* placeholder) {
  auto view = kit::make<VZCustomPayPasswordView>();
  view->initWithFrame({0, y, w, kRow}, top, true);
  view->contentTextField()->setFont(vzfont::appFont(15));
  if (placeholder) view->contentTextField()->setPlaceholder(std::string(placeholder));
  return view;
}

}  // namespace

void VZThreeTextFieldAndVerButtonView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.width();
  phoneView_ = row(0, w, true, "请输入手机号");
  // Narrows the phone field to make room for the button: at a width of 320 it spans 15 to 215, and
  // the button spans 215 to 305.
  phoneView_->contentTextField()->setFrame({15, 12, w - 120, 20});
  addSubview(phoneView_);
  verCodeView_ = row(kRow, w, false, "请输入验证码");
  addSubview(verCodeView_);
  thirdView_ = row(2 * kRow, w, false, nullptr);
  addSubview(thirdView_);
  verificationCodeButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  verificationCodeButton_->initWithFrame({w - 105, 6, 90, 32});
  verificationCodeButton_->layer()->setCornerRadius(2);
  verificationCodeButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  verificationCodeButton_->titleLabel()->setFont(vzfont::appFont(13));
  verificationCodeButton_->addTarget(this,
                                     std::function<void()>(kit::guard(weakSelf<VZThreeTextFieldAndVerButtonView>(),
                                                                      [this] { getMessageCodeAction(); })),
                                     kit::ControlEventTouchUpInside);
  // Added after the rows, so it lies above the phone row it overlaps and receives the touches
  // there.
  addSubview(verificationCodeButton_);
  setGetVerificationCodeButtonUnable();
}

// Blocks taps through user interaction and not through the enabled state, so the button stays in
// its normal state and keeps the title set for it. Needs initWithFrame to have run.
void VZThreeTextFieldAndVerButtonView::setButton(const std::string& title, uint32_t colour, bool tappable) {
  verificationCodeButton_->setTitle(title, kit::ControlStateNormal);
  verificationCodeButton_->setBackgroundColor(colorWithHex(colour));
  verificationCodeButton_->setUserInteractionEnabled(tappable);
}

void VZThreeTextFieldAndVerButtonView::setGetVerificationCodeButtonEnable() {
  setButton("获取验证码", 0xFF4770, true);
}

void VZThreeTextFieldAndVerButtonView::setGetVerificationCodeButtonUnable() {
  setButton("获取验证码", 0xFBAEBF, false);
}

// Tappable stays false however often the text changes; only setGetVerificationCodeButtonEnable
// turns it on again.
void VZThreeTextFieldAndVerButtonView::setShowTimeWith(const std::string& text) {
  setButton(text, 0xFF4770, false);
}

void VZThreeTextFieldAndVerButtonView::getMessageCodeAction() {
  if (auto d = delegate()) d->clickVerCodeButton();
}
