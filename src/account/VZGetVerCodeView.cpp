/*
 * Lays out the phone and code fields, the two ways to ask for a code and the confirm button, and
 * turns taps into delegate calls. Setup runs once from top to bottom, with the confirm button and
 * the agreement line placed from the bottom edge of what stands above them. Edits arrive through
 * text-change observers, and the field's tag decides which button an edit affects. The delegate is
 * held weakly, so a tap does nothing once its owner has gone.
 */
#include "account/VZGetVerCodeView.h"

#include "account/VZAccountParts.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {

// The two tags must differ: textFieldEditChanged has nothing else to tell the fields apart by.
constexpr long kPhoneTag = 101;
constexpr long kCodeTag = 102;

std::shared_ptr<kit::TextField> makeField(const kit::Rect& frame, const char* placeholder, long tag,
                                          const std::shared_ptr<kit::View>& bar) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame(frame);
  field->setPlaceholder(placeholder);
  field->setFont(vzfont::appFont(15));
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  field->setKeyboardType(kit::KeyboardType::NumberPad);
  field->setTag(tag);
  field->setInputAccessoryView(bar);
  return field;
}

}  // namespace

// The text observers are registered with this view and run blocks on a plain this, so they have to
// be removed before the view is destroyed.
VZGetVerCodeView::~VZGetVerCodeView() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZGetVerCodeView::initWithFrame(const kit::Rect& frame) {
  VZCodeFormView::initWithFrame(frame);
  setUpWithFrame();
}

void VZGetVerCodeView::setUpWithFrame() {
  const double w = vzscreen::width();
  auto box = vzview::filled({0, 0, w, 90}, kit::Color::whiteColor());
  addSubview(box);
  // The lines sit at the top, middle and bottom of the 90-point box, which makes two rows of 45.
  for (double y : {0.0, 45.0, 90.0}) vzaccount::addLine(*box, {0, y, w, 0.5});

  // Both fields share one bar, since a number pad has no return key to close it. The block holds
  // the view weakly: the view owns the fields and the fields own the bar, so a strong hold would
  // form a cycle.
  auto bar = vzaccount::keyboardBar(kit::guard(weakSelf<VZGetVerCodeView>(), [this] { returnKeyAction(); }));
  phoneTextField_ = makeField({15, 7, w - 120, 30}, "请输入手机号", kPhoneTag, bar);
  box->addSubview(phoneTextField_);
  // The button begins where the phone field ends. On a width of 320 the field runs from 15 to 215
  // and the button from 215 to 305, leaving 15 at the right.
  makeCodeButton(*box, {w - 105, 6, 90, 32}, [this] { getMessageCodeAction(); });
  verCodeTextField_ = makeField({15, 52, w - 30, 30}, "请输入验证码", kCodeTag, bar);
  box->addSubview(verCodeTextField_);

  makeVoiceLabel(90 + 15, [this] { voiceAction(); });
  verifiButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  verifiButton_->initWithFrame({15, voiceLabelBottom() + 25, w - 30, 39});
  verifiButton_->layer()->setCornerRadius(2);
  verifiButton_->setTitle(std::string("确 定"), kit::ControlStateNormal);
  verifiButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  verifiButton_->titleLabel()->setFont(vzfont::appFont(15));
  verifiButton_->addTarget(
      this, [this] { verifiAction(); }, kit::ControlEventTouchUpInside);
  // Starts off because the code field is still empty; textFieldEditChanged turns it on.
  vzaccount::setActionEnabled(*verifiButton_, false);
  addSubview(verifiButton_);
  const kit::Rect b = verifiButton_->frame();
  makeProtocolView(b.origin.y + b.size.height + 5);

  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [this](kit::GestureRecognizer&) { returnKeyAction(); });
  // The touch still reaches the control under the finger, so one tap can close the keyboard and
  // press a button.
  tap->setCancelsTouchesInView(false);
  addGestureRecognizer(tap);

  for (const auto& field : {phoneTextField_, verCodeTextField_})
    vzaccount::observeTextChanges(this, field, [this](kit::TextField& f) { textFieldEditChanged(f); });
}

// One character in the phone field is enough to enable the get-code button, as the number's format
// is not checked here. The confirm button is judged on edits of the code field made while a phone
// number is present.
void VZGetVerCodeView::textFieldEditChanged(kit::TextField& field) {
  const bool hasPhone = !phoneTextField_->text().empty();
  if (field.tag() == kPhoneTag) {
    if (hasPhone) {
      setGetVerificationCodeButtonEnable();
    } else {
      setGetVerificationCodeButtonUnable();
    }
  } else if (field.tag() == kCodeTag && hasPhone) {
    vzaccount::setActionEnabled(*verifiButton_, !verCodeTextField_->text().empty());
  }
}

void VZGetVerCodeView::logoutSet() {
  phoneTextField_->setText("");
  verCodeTextField_->setText("");
  verifiButton_->setEnabled(false);
  verificationCodeButton()->setBackgroundColor(colorWithHex(vzaccount::kActionOff));
}

void VZGetVerCodeView::returnKeyAction() {
  phoneTextField_->resignFirstResponder();
  verCodeTextField_->resignFirstResponder();
}

void VZGetVerCodeView::getMessageCodeAction() {
  if (auto d = delegate()) d->clickGetVerifiCodeWithType(0);
}

void VZGetVerCodeView::voiceAction() {
  if (auto d = delegate()) d->clickGetVerifiCodeWithType(1);
}

void VZGetVerCodeView::verifiAction() {
  returnKeyAction();
  if (auto d = delegate()) d->clickVerifiButtonWith(verCodeTextField_->text());
}

void VZGetVerCodeView::showProtocols() {
  if (auto d = delegate()) d->clickProtocol();
}
