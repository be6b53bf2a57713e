/*
 * Builds the form's rows, fields and buttons in code and turns taps and typing into calls on a
 * weakly held delegate. initWithFrame works from top to bottom, taking the place of a block from
 * the frame of the one above it, and registers the text observers last, when the three fields and
 * the button exist. An edit is first put to shouldChangeCharactersInRange, which may refuse it;
 * textFieldEditChanged then sets the buttons from the text that resulted. Once the delegate is
 * gone, button taps do nothing.
 */
#include "account/VZSetPasswordView.h"

#include "account/VZAccountParts.h"
#include "account/VZProtocolView.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/text/Text.h"

namespace {

// Only the phone tag is compared in this file; the text field delegate methods tell the fields
// apart by pointer.
constexpr long kPhoneTag = 101;
constexpr long kCodeTag = 102;
constexpr long kPasswordTag = 103;

// The three fields are given the same `bar` object above the keyboard, so one closure serves
// whichever field is being edited.
std::shared_ptr<kit::TextField> makeField(const kit::Rect& frame, long tag, const std::shared_ptr<kit::View>& bar) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame(frame);
  field->setFont(vzfont::appFont(15));
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  field->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  field->setContentVerticalAlignment(kit::ControlContentVerticalAlignment::Center);
  field->setTag(tag);
  field->setInputAccessoryView(bar);
  return field;
}

// The row joins the form here, so its frame is in the form's coordinates, while whatever is added
// to the row counts from the row's own corner. It carries text fields, hence the interaction
// switch.
std::shared_ptr<kit::View> whiteRow(kit::View& form, const kit::Rect& frame) {
  auto row = vzview::filled(frame, kit::Color::whiteColor());
  row->setUserInteractionEnabled(true);
  form.addSubview(row);
  return row;
}

}  // namespace

// The text-change callbacks set up in initWithFrame capture a bare `this`, so their registrations
// must not outlive the view.
VZSetPasswordView::~VZSetPasswordView() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZSetPasswordView::initWithFrame(const kit::Rect& frame) {
  VZCodeFormView::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  const double W = vzscreen::width();
  const double w = frame.size.width;
  // The closure reaches the view through a weak reference: the view owns the fields and the fields
  // are given the bar, so a strong one would close a circle.
  auto bar = vzaccount::keyboardBar(kit::guard(weakSelf<VZSetPasswordView>(), [this] { cancleKeyBoard(); }));
  auto delegate = std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZSetPasswordView>());

  auto phoneRow = whiteRow(*this, {0, 4, W, 44});
  vzaccount::addLine(*phoneRow, {0, 0, W, 0.5});
  vzaccount::addIcon(*phoneRow, "3tag_user_name@2x", {15, 11, 22, 22});
  const double rowW = phoneRow->bounds().size.width;
  // The field ends 110 points before the row's right edge and the code button starts 105 before
  // it, which leaves a gap of 5. In a row 375 wide the field runs from 44 to 265 and the button
  // from 270 to 360.
  numberField_ = makeField({44, 0, rowW - 44 - 20 - 90, 44}, kPhoneTag, bar);
  numberField_->setKeyboardType(kit::KeyboardType::PhonePad);
  numberField_->setDelegate(delegate);
  phoneRow->addSubview(numberField_);
  makeCodeButton(*phoneRow, {rowW - 90 - 15, 6, 90, 32}, [this] { getMessageCodeAction(); });

  const kit::Rect phone = phoneRow->frame();
  // The row moves up one point so that its top line lies over the end of the phone row: that row
  // ends at 4 + 44 = 48, this one starts at 47 and ends at 136.
  auto codeRow = whiteRow(*this, {0, phone.origin.y + phone.size.height - 1, w, 89});
  // Top edge, divider and bottom edge; the last line starts at 88.5 so that its half point still
  // fits into the height of 89.
  for (double y : {0.0, 44.0, 88.5}) vzaccount::addLine(*codeRow, {0, y, W, 0.5});
  vzaccount::addIcon(*codeRow, "3tag_code_icon@2x", {15, 11, 22, 22});
  vzaccount::addIcon(*codeRow, "3tag_password@2x", {15, 55, 22, 22});
  const double codeRowW = codeRow->bounds().size.width;
  codeNumField_ = makeField({44, 0, codeRowW - 54, 44}, kCodeTag, bar);
  codeNumField_->setPlaceholder("请输入验证码");
  codeNumField_->setReturnKeyType(kit::ReturnKeyType::Next);
  codeNumField_->setDelegate(delegate);
  codeRow->addSubview(codeNumField_);
  // Starts at 45 to stay clear of the divider at 44, and ends with the row at 89.
  passwordField_ = makeField({44, 45, codeRowW - 54, 44}, kPasswordTag, bar);
  passwordField_->setKeyboardType(kit::KeyboardType::EmailAddress);
  passwordField_->setReturnKeyType(kit::ReturnKeyType::Done);
  passwordField_->setSecureTextEntry(true);
  passwordField_->setDelegate(delegate);
  codeRow->addSubview(passwordField_);

  const kit::Rect code = codeRow->frame();
  makeVoiceLabel(code.origin.y + code.size.height + 15, [this] { voiceAction(); });
  completeBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // voiceLabelBottom() depends on the label made by makeVoiceLabel above, so the two calls must
  // keep this order.
  completeBtn_->initWithFrame({15, voiceLabelBottom() + 25, w - 30, 39});
  completeBtn_->setTitle(std::string("注 册"), kit::ControlStateNormal);
  completeBtn_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  completeBtn_->titleLabel()->setFont(vzfont::appFont(15));
  completeBtn_->layer()->setCornerRadius(2);
  completeBtn_->setClipsToBounds(true);
  completeBtn_->addTarget(
      this, [this] { registNow(); }, kit::ControlEventTouchUpInside);
  // The fields start empty and the observers report changes only, so the disabled state has to be
  // set by hand here.
  vzaccount::setActionEnabled(*completeBtn_, false);
  addSubview(completeBtn_);
  const kit::Rect b = completeBtn_->frame();
  makeProtocolView(b.origin.y + b.size.height + 5);
  // Replaces the wording of the agreement line, which exists only after makeProtocolView has run.
  protocolView()->agreeLabel()->setText("点击-注册,即表示您同意");

  for (const auto& field : {numberField_, codeNumField_, passwordField_})
    vzaccount::observeTextChanges(this, field, [this](kit::TextField& f) { textFieldEditChanged(f); });
}

void VZSetPasswordView::textFieldEditChanged(kit::TextField& field) {
  if (field.tag() == kPhoneTag) {
    if (!numberField_->text().empty()) {
      setGetVerificationCodeButtonEnable();
    } else {
      setGetVerificationCodeButtonUnable();
    }
    return;
  }
  // Any text counts as filled in: length and format play no part in this test.
  const bool complete =
      !codeNumField_->text().empty() && !passwordField_->text().empty() && !numberField_->text().empty();
  vzaccount::setActionEnabled(*completeBtn_, complete);
}

void VZSetPasswordView::cancleKeyBoard() {
  numberField_->resignFirstResponder();
  codeNumField_->resignFirstResponder();
  passwordField_->resignFirstResponder();
}

void VZSetPasswordView::getMessageCodeAction() {
  // delegate() returns a locked shared pointer, so the owner stays alive until the call is over.
  if (auto d = delegate()) d->getCodeButtonClickWith(0);
}

void VZSetPasswordView::voiceAction() {
  if (auto d = delegate()) d->getCodeButtonClickWith(1);
}

// Without an owner the method leaves before it touches the keyboard; otherwise the keyboard goes
// down first and the owner is called after it.
void VZSetPasswordView::registNow() {
  auto d = delegate();
  if (!d) return;
  cancleKeyBoard();
  d->registRightNow();
}

void VZSetPasswordView::showProtocols() {
  if (auto d = delegate()) d->clickProtocol();
}

// Return walks from phone to code to password. The current field gives up the focus first; after
// the password no other field takes it, so the keyboard stays down.
bool VZSetPasswordView::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  if (&field == numberField_.get()) {
    codeNumField_->becomeFirstResponder();
  } else if (&field == codeNumField_.get()) {
    passwordField_->becomeFirstResponder();
  }
  return true;
}

bool VZSetPasswordView::shouldChangeCharactersInRange(kit::TextField& field, kit::Range range,
                                                      const std::string& replacement) {
  if (&field != passwordField_.get()) return true;
  // A newline passes before the count: with 20 characters in the field, the Return key would
  // otherwise make 21 and be refused.
  if (replacement.find('\n') != std::string::npos) return true;
  // Counts the text as it would be after the edit. With 18 characters, 3 of them selected, pasting
  // 5 gives 18 - 3 + 5 = 20 and is allowed, while pasting 6 gives 21 and is refused. A refused
  // edit is dropped whole, not cut to fit.
  return kit::text::length(field.text()) - range.length + kit::text::length(replacement) <= kPasswordLimit;
}
