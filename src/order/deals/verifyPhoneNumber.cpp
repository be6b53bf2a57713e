/*
 * Shows a phone number in one of two states: bound, a read-only number beside a caption, or open,
 * an editable number with a code field and a button that asks for the code. setHasBind switches
 * between them and sets the height; it needs the phone field, so initWithFrame comes first. The
 * other parts are made by their accessors on first use and take their visibility from the current
 * state. A press of the button hands the typed number to the owner's handler.
 */
#include "order/deals/verifyPhoneNumber.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/views/Layer.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/controls/countDownButton.h"

namespace {

constexpr double kPhoneWidth = 160;

std::shared_ptr<kit::TextField> entryField(const std::string& placeholder, kit::KeyboardType keyboard) {
  auto field = kit::make<kit::TextField>();
  // The frame is left empty here; each caller places the field itself.
  field->initWithFrame({});
  field->setPlaceholder(placeholder);
  field->setFont(vzfont::appFont(14));
  field->setTextColor(colorWithHex(0x333333));
  field->setKeyboardType(keyboard);
  return field;
}

}  // namespace

// Makes only the phone field and keeps the height given; the first setHasBind call picks the
// layout and the height.
void verifyPhoneNumber::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  vzview::panel(*this);
  setClipsToBounds(true);
  phoneField_ = entryField("输入手机号", kit::KeyboardType::PhonePad);
  phoneField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  phoneField_->setFrame({15, 0, kPhoneWidth, kRowHeight});
  addSubview(phoneField_);
}

const std::shared_ptr<kit::TextField>& verifyPhoneNumber::codeField() {
  if (!codeField_) {
    const double w = frame().size.width;
    codeField_ = entryField("请输入短信验证码", kit::KeyboardType::NumberPad);
    // The extra 0.5 leaves room for the separator line between the rows.
    codeField_->setFrame({15, kRowHeight + 0.5, std::max(0.0, w - 15), kRowHeight});
    // Asking for the field while a number is bound must not make it appear.
    codeField_->setHidden(hasBind_);
    addSubview(codeField_);
  }
  return codeField_;
}

const std::shared_ptr<countDownButton>& verifyPhoneNumber::verifyBtn() {
  if (!verifyBtn_) {
    const double w = frame().size.width;
    verifyBtn_ = kit::make<countDownButton>();
    // Set 15 pt from the right edge: at width 320 it runs from 228 to 305.
    verifyBtn_->initWithFrame({w - 15 - 77, 6, 77, 32});
    verifyBtn_->setTitle(std::string(countDownButton::kIdleTitle), kit::ControlStateNormal);
    verifyBtn_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    verifyBtn_->titleLabel()->setFont(vzfont::appFont(13));
    verifyBtn_->setBackgroundColor(colorWithHex(0xFF4770));
    verifyBtn_->layer()->setCornerRadius(2);
    verifyBtn_->setClipsToBounds(true);
    verifyBtn_->setEndTitle(std::string("重新获取"));
    // This view owns the button, so a strong reference in the block would form a cycle.
    auto weak = weakSelf<verifyPhoneNumber>();
    verifyBtn_->addTarget(
        this,
        [weak] {
          if (auto v = weak.lock()) v->getVerifyCode();
        },
        kit::ControlEventTouchUpInside);
    verifyBtn_->setHidden(hasBind_);
    addSubview(verifyBtn_);
  }
  return verifyBtn_;
}

const std::shared_ptr<kit::View>& verifyPhoneNumber::line() {
  if (!line_) {
    line_ = vzfeed::strip(self<kit::View>(), {15, kRowHeight, frame().size.width - 15, 0.5}, 0xDFDFDF);
    line_->setHidden(hasBind_);
  }
  return line_;
}

const std::shared_ptr<kit::Label>& verifyPhoneNumber::label() {
  if (!label_) {
    label_ = vzfeed::label(self<kit::View>(), {15, 0, 100, kRowHeight}, 14, 0x666666);
    label_->setText("手机号");
    // The caption belongs to the bound state, so its test is the reverse of the other parts'.
    label_->setHidden(!hasBind_);
  }
  return label_;
}

// Only layout, editing and visibility change here; the text in the phone field stays, so the owner
// replaces it when the number differs.
void verifyPhoneNumber::setHasBind(bool hasBind) {
  hasBind_ = hasBind;
  const double w = frame().size.width;
  if (hasBind) {
    phoneField_->setFrame({w - 10 - kPhoneWidth, 0, kPhoneWidth, kRowHeight});
    phoneField_->setTextAlignment(kit::TextAlignment::Right);
    phoneField_->setUserInteractionEnabled(false);
    label()->setHidden(false);
    // The members are tested directly, because the accessors would create parts just to hide them.
    if (verifyBtn_) verifyBtn_->setHidden(true);
    if (line_) line_->setHidden(true);
    if (codeField_) codeField_->setHidden(true);
  } else {
    phoneField_->setFrame({15, 0, kPhoneWidth, kRowHeight});
    phoneField_->setTextAlignment(kit::TextAlignment::Left);
    phoneField_->setUserInteractionEnabled(true);
    if (label_) label_->setHidden(true);
    // Here the accessors are wanted: they create what the open state still lacks. Showing the
    // parts explicitly covers those hidden by an earlier bound state.
    verifyBtn()->setHidden(false);
    line()->setHidden(false);
    codeField()->setHidden(false);
  }
  const kit::Rect f = frame();
  // The view clips, so the height also decides which rows can be seen. Views placed below it are
  // not moved; that is left to the owner.
  setFrame({f.origin.x, f.origin.y, f.size.width, hasBind ? kRowHeight : kOpenHeight});
}

void verifyPhoneNumber::setHandle(Handle handle) {
  // An empty handler is ignored and the earlier one stays, so a handler can be replaced but not
  // cleared.
  if (handle) handle_ = std::move(handle);
}

void verifyPhoneNumber::getVerifyCode() {
  // The number is passed on as typed, even when empty; without a handler the press has no effect.
  if (handle_) handle_(phoneField_->text());
}
