/*
 * Lays out the number-and-code form and wires its controls to the owner's actions; it checks and
 * sends nothing itself. The rows are built first, then the voice line, then the confirm button,
 * whose position depends on the voice line. Text changes are observed under this view and end with
 * it, while keyboard moves are handled here through the field delegate and a tap recognizer.
 */
#include "account/VZActCodeView.h"

#include "account/VZAccountParts.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Notification.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {
constexpr double kRowHeight = 45;
constexpr double kInset = 15;
}  // namespace

VZActCodeView::~VZActCodeView() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Adds a full-width white row and returns the field inside it. The field gets e-mail keyboard
// settings by default, so a caller that wants another keyboard sets it afterwards, as the phone
// row does.
std::shared_ptr<kit::TextField> VZActCodeView::makeRow(double y, double fieldWidth) {
  auto row = vzview::filled({0, y, bounds().size.width, kRowHeight}, kit::Color::whiteColor());
  row->layer()->setBorderWidth(0.5);
  row->layer()->setBorderColor(colorWithHex(0xCCCCCC));
  addSubview(row);
  auto field = kit::make<kit::TextField>();
  field->initWithFrame({kInset, 0, fieldWidth, kRowHeight});
  field->setFont(vzfont::appFont(14));
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  field->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  field->setKeyboardType(kit::KeyboardType::EmailAddress);
  field->setDelegate(std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZActCodeView>()));
  row->addSubview(field);
  return field;
}

void VZActCodeView::initWithFrame(const kit::Rect& frame, Actions actions) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width;
  // The field stops where the get-code button starts: at a width of 320 it is 200 wide, runs from
  // 15 to 215, and the button takes 215 to 305.
  phoneText_ = makeRow(79, w - kInset - 105);
  phoneText_->setPlaceholder("请输入手机号");
  phoneText_->setReturnKeyType(kit::ReturnKeyType::Next);
  phoneText_->setTag(101);
  phoneText_->setKeyboardType(kit::KeyboardType::PhonePad);
  makeCodeButton(*this, {w - 105, 85, 90, 32}, actions.messageCode);

  // The phone row ends at 79 + 45 = 124, so starting at 123 overlaps it by one point and leaves no
  // gap between the borders.
  codeText_ = makeRow(123, w - kInset);
  codeText_->setPlaceholder("请输入验证码");
  codeText_->setTag(102);
  for (const auto& field : {phoneText_, codeText_}) vzaccount::observeTextChanges(this, field, actions.textChanged);

  makeVoiceLabel(183, actions.voice);

  loginBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Placed from the bottom of the voice line, so makeVoiceLabel() has to run before this.
  loginBtn_->initWithFrame({kInset, voiceLabelBottom() + 25, w - 2 * kInset, 39});
  loginBtn_->setTitle(std::string("验 证"), kit::ControlStateNormal);
  loginBtn_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  loginBtn_->titleLabel()->setFont(vzfont::appFont(15));
  loginBtn_->layer()->setCornerRadius(2);
  loginBtn_->addTarget(this, actions.confirm, kit::ControlEventTouchUpInside);
  // Both fields start empty; the owner enables the button from its textChanged action.
  vzaccount::setActionEnabled(*loginBtn_, false);
  addSubview(loginBtn_);

  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [this](kit::GestureRecognizer&) { cancelKeyboard(); });
  addGestureRecognizer(tap);
}

void VZActCodeView::cancelKeyboard() {
  phoneText_->resignFirstResponder();
  codeText_->resignFirstResponder();
}

// The phone field gives up the keyboard before the code field takes it, so focus ends on the code
// field.
bool VZActCodeView::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  if (&field == phoneText_.get()) codeText_->becomeFirstResponder();
  return true;
}
