/*
 * Builds and updates the controls common to the forms that ask for a code. A concrete form calls
 * the make functions while laying itself out and supplies its confirming button. Later the request
 * flow switches the get-code button between its states and asks for the voice tip, which pushes
 * the lower controls down. The make functions must run first, because the later calls dereference
 * what they create.
 */
#include "account/VZCodeFormView.h"

#include "account/VZAccountParts.h"
#include "account/VZProtocolView.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/text/AttributedString.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {
constexpr const char* kCodeTitle = "获取验证码";
constexpr const char* kVoiceLine = "收不到短信？试一试语音验证码";
// Counted in characters, not UTF-8 bytes (those would be 27). The whole line has 14, so the accent
// range in makeVoiceLabel is {9, 5}; new wording needs a new number here.
constexpr int64_t kVoiceLeadLength = 9;  // "收不到短信？试一试"
}  // namespace

void VZCodeFormView::makeCodeButton(kit::View& row, const kit::Rect& frame, std::function<void()> action) {
  verificationCodeButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  verificationCodeButton_->initWithFrame(frame);
  verificationCodeButton_->layer()->setCornerRadius(2);
  verificationCodeButton_->titleLabel()->setFont(vzfont::appFont(13));
  verificationCodeButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  verificationCodeButton_->addTarget(this, std::move(action), kit::ControlEventTouchUpInside);
  row.addSubview(verificationCodeButton_);
  // Supplies the title and the untappable starting state, so it has to follow the creation of the
  // button.
  setGetVerificationCodeButtonUnable();
}

void VZCodeFormView::makeVoiceLabel(double y, std::function<void()> action) {
  const double w = vzscreen::width();
  voiceVodeLabel_ = kit::make<kit::Label>();
  voiceVodeLabel_->initWithFrame({(w - 170) / 2, y, 170, 12});
  kit::TextAttributes lead;
  lead.font = vzfont::appFont(11);
  lead.foregroundColor = colorWithHex(0x666666);
  kit::AttributedString text(kVoiceLine, lead);
  // Copies the lead's font, so that the two parts differ in colour alone.
  kit::TextAttributes accent = lead;
  accent.foregroundColor = colorWithHex(0xFF4770);
  text.setAttributes(accent, {kVoiceLeadLength, text.length() - kVoiceLeadLength});
  voiceVodeLabel_->setFont(vzfont::appFont(11));
  voiceVodeLabel_->setTextAlignment(kit::TextAlignment::Center);
  voiceVodeLabel_->setAttributedText(text);
  voiceVodeLabel_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [action = std::move(action)](kit::GestureRecognizer&) { action(); });
  voiceVodeLabel_->addGestureRecognizer(tap);
  addSubview(voiceVodeLabel_);
}

void VZCodeFormView::makeProtocolView(double y) {
  protocolView_ = kit::make<VZProtocolView>();
  protocolView_->initWithFrame({0, y, vzscreen::width(), 30});
  protocolView_->setDelegate(std::dynamic_pointer_cast<protocolSelectDelegate>(self<VZCodeFormView>()));
  addSubview(protocolView_);
}

double VZCodeFormView::voiceLabelBottom() const {
  const kit::Rect f = voiceVodeLabel_->frame();
  return f.origin.y + f.size.height;
}

void VZCodeFormView::setGetVerificationCodeButtonEnable() {
  verificationCodeButton_->setTitle(std::string(kCodeTitle), kit::ControlStateNormal);
  vzaccount::setActionEnabled(*verificationCodeButton_, true);
}

void VZCodeFormView::setGetVerificationCodeButtonUnable() {
  verificationCodeButton_->setTitle(std::string(kCodeTitle), kit::ControlStateNormal);
  vzaccount::setActionEnabled(*verificationCodeButton_, false);
}

void VZCodeFormView::setShowTimeWith(const std::string& text) {
  verificationCodeButton_->setTitle(text, kit::ControlStateNormal);
  // The colour and the taps are set separately here because vzaccount::setActionEnabled ties them
  // to one flag, while the countdown needs the active colour without taps.
  verificationCodeButton_->setBackgroundColor(colorWithHex(vzaccount::kActionOn));
  verificationCodeButton_->setEnabled(false);
}

// Works from the bottom of the voice line, not from the current positions, so a repeated call
// gives the same frames. With that line at y 100 and 12 high, the tip starts at 122 and the button
// at 182; a button 40 high puts the agreement line at 227.
void VZCodeFormView::showVoiceMessageTips() {
  const double w = vzscreen::width();
  auto tip = kit::make<kit::Label>();
  const double tipY = voiceLabelBottom() + 10;
  tip->initWithFrame({38, tipY, w - 76, 30});
  tip->setText("稍后客服将电话通知验证码，请注意接听！");
  tip->setTextColor(colorWithHex(0x666666));
  tip->setFont(vzfont::appFont(11));
  tip->setBackgroundColor(kit::Color::whiteColor());
  tip->layer()->setBorderWidth(0.5);
  tip->layer()->setBorderColor(colorWithHex(vzaccount::kHairline));
  tip->layer()->setCornerRadius(2);
  tip->setClipsToBounds(true);
  tip->setTextAlignment(kit::TextAlignment::Center);
  addSubview(tip);
  voiceVodeLabel_->setUserInteractionEnabled(false);
  auto button = confirmButton();
  kit::Rect b = button->frame();
  b.origin.y = tipY + 30 + 30;
  button->setFrame(b);
  // A form that never called makeProtocolView has no agreement line, so the layout ends with the
  // button.
  if (!protocolView_) return;
  kit::Rect p = protocolView_->frame();
  p.origin.y = b.origin.y + b.size.height + 5;
  protocolView_->setFrame(p);
}
