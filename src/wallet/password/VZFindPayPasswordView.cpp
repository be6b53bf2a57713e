/*
 * Builds the form for a code and a new password, lays it out from top to bottom, and passes its
 * taps to a delegate held weakly. Taps on the get-code button arrive through the three-row block's
 * own delegate, those on the voice link and the OK button through guarded closures. Two parts are
 * created only on demand, the fourth row and the voice notice, and layOut must run after either is
 * added, because everything below them moves.
 */
#include "wallet/password/VZFindPayPasswordView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "wallet/password/VZCustomPayPasswordView.h"
#include "wallet/password/VZThreeTextFieldAndVerButtonView.h"

namespace {
constexpr double kVoiceWidth = 170, kVoiceHeight = 12, kVoiceGap = 15, kOkGap = 33, kOkHeight = 39;
constexpr double kTipsInset = 38, kTipsHeight = 30, kTipsGap = 10;
constexpr char kVoiceGrey[] = "收不到短信？试一试";
constexpr char kVoicePink[] = "语音验证码";
}  // namespace

void VZFindPayPasswordView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.width();
  auto weak = weakSelf<VZFindPayPasswordView>();
  threeView_ = kit::make<VZThreeTextFieldAndVerButtonView>();
  threeView_->initWithFrame({0, 0, w, 3 * VZThreeTextFieldAndVerButtonView::kRowHeight});
  // The form stands between the block and the page: the block reports to the form, which adds the
  // phone text and reports to its own delegate.
  threeView_->setDelegate(weakSelf<VZFindPayPasswordView>());
  threeView_->thirdView()->contentTextField()->setPlaceholder("请输入新密码（6位数）");
  addSubview(threeView_);

  voiceVodeLabel_ = kit::make<kit::Label>();
  // The link and the OK button start with empty frames; layOut at the end of this method places
  // them.
  voiceVodeLabel_->initWithFrame({});
  voiceVodeLabel_->setFont(vzfont::appFont(11));
  voiceVodeLabel_->setTextAlignment(kit::TextAlignment::Center);
  kit::AttributedString voice(kVoiceGrey, {.foregroundColor = colorWithHex(0x666666)});
  voice.append(kit::AttributedString(kVoicePink, {.foregroundColor = colorWithHex(0xFF4770)}));
  voiceVodeLabel_->setAttributedText(voice);
  voiceVodeLabel_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The closure uses the raw this pointer, so it is guarded by the weak pointer and does nothing
  // once the form is gone.
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { voiceAction(); }));
  voiceVodeLabel_->addGestureRecognizer(tap);
  addSubview(voiceVodeLabel_);

  okButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  okButton_->initWithFrame({});
  okButton_->layer()->setCornerRadius(2);
  okButton_->setTitle("确 定", kit::ControlStateNormal);
  okButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  okButton_->titleLabel()->setFont(vzfont::appFont(15));
  okButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { okAction(); })),
                       kit::ControlEventTouchUpInside);
  addSubview(okButton_);
  setOkButtonAbilityWith(false);
  layOut();
}

// Stacks the link, the notice if there is one, and the button below the last row. With rows ending
// at 150, the link spans 165 to 177 and the button starts at 210; with the notice, which spans 187
// to 217, the button starts at 250. At a width of 375 the link begins at x 102.5.
void VZFindPayPasswordView::layOut() {
  const double w = bounds().width();
  const double rowsBottom = fourthView_ ? fourthView_->frame().maxY() : threeView_->frame().maxY();
  voiceVodeLabel_->setFrame({(w - kVoiceWidth) / 2, rowsBottom + kVoiceGap, kVoiceWidth, kVoiceHeight});
  double above = voiceVodeLabel_->frame().maxY();
  if (voiceTipsLabel_) {
    voiceTipsLabel_->setFrame({kTipsInset, above + kTipsGap, w - 2 * kTipsInset, kTipsHeight});
    above = voiceTipsLabel_->frame().maxY();
  }
  okButton_->setFrame({15, above + kOkGap, w - 30, kOkHeight});
}

// Sets the state and the colour together, so the button's look cannot drift from whether it takes
// taps; change it through here.
void VZFindPayPasswordView::setOkButtonAbilityWith(bool enabled) {
  okButton_->setEnabled(enabled);
  okButton_->setBackgroundColor(colorWithHex(enabled ? 0xFF4770 : 0xFBAEBF));
}

void VZFindPayPasswordView::returnKeyBoard() {
  threeView_->phoneView()->contentTextField()->resignFirstResponder();
  threeView_->verCodeView()->contentTextField()->resignFirstResponder();
  threeView_->thirdView()->contentTextField()->resignFirstResponder();
}

void VZFindPayPasswordView::showVoiceMessageTips() {
  // No method of the form turns the link back on, so one successful voice request closes it for
  // the life of the form.
  voiceVodeLabel_->setUserInteractionEnabled(false);
  // The notice is created once; a later call only lays out again.
  if (!voiceTipsLabel_) {
    voiceTipsLabel_ = vzlabel::make({}, 11, 0x666666);
    voiceTipsLabel_->setText("稍后客服将电话通知验证码，请注意接听！");
    vzview::panel(*voiceTipsLabel_);
    voiceTipsLabel_->layer()->setCornerRadius(2);
    voiceTipsLabel_->setTextAlignment(kit::TextAlignment::Center);
    addSubview(voiceTipsLabel_);
  }
  layOut();
}

void VZFindPayPasswordView::addFourthTextFieldView() {
  // A second call must not stack another row over the first or lose what was typed there.
  if (fourthView_) return;
  fourthView_ = kit::make<VZCustomPayPasswordView>();
  fourthView_->initWithFrame(
      {0, threeView_->frame().maxY(), bounds().width(), VZThreeTextFieldAndVerButtonView::kRowHeight}, false, true);
  fourthView_->contentTextField()->setPlaceholder("请输入新密码（6位数）");
  addSubview(fourthView_);
  // layOut reads the bottom of fourthView_, so it runs after the row has its frame.
  layOut();
}

void VZFindPayPasswordView::clickVerCodeButton() {
  if (auto d = delegate()) d->clickGetMessageVerCodeWith(threeView_->phoneView()->contentTextField()->text());
}

void VZFindPayPasswordView::voiceAction() {
  if (auto d = delegate()) d->clickGetVoiceVerCodeWith(threeView_->phoneView()->contentTextField()->text());
}

void VZFindPayPasswordView::okAction() {
  if (auto d = delegate()) d->clickOkButton();
}
