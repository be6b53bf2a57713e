#pragma once

#include <functional>
#include <memory>
#include <string>

#include "account/protocolSelectDelegate.h"
#include "kit/Forward.h"
#include "kit/views/View.h"

class VZProtocolView;

// What the two code forms share (the phone-and-code form and the phone, code and password form):
// the get-code button and its states, the voice-code line and the voice-call tip, the confirming
// button and the agreement line. The owner page drives the button during its countdown.
class VZCodeFormView : public kit::View, public protocolSelectDelegate {
 public:
  // 0xFF4770, takes taps, "获取验证码".
  void setGetVerificationCodeButtonEnable();
  // 0xFBAEBF, no taps, "获取验证码".
  void setGetVerificationCodeButtonUnable();
  // 0xFF4770, no taps, the text given (the seconds left).
  void setShowTimeWith(const std::string& text);
  // The voice-call tip under the voice line; the line stops taking taps and the confirming
  // button and the agreement line move below the tip. Each call adds another tip in the same place.
  void showVoiceMessageTips();

  virtual std::shared_ptr<kit::TextField> phoneField() const = 0;
  virtual std::shared_ptr<kit::TextField> codeField() const = 0;
  // The button that confirms the form (its "确 定" or "注 册").
  virtual std::shared_ptr<kit::Button> confirmButton() const = 0;

  const std::shared_ptr<kit::Button>& verificationCodeButton() const { return verificationCodeButton_; }
  const std::shared_ptr<kit::Label>& voiceVodeLabel() const { return voiceVodeLabel_; }
  const std::shared_ptr<VZProtocolView>& protocolView() const { return protocolView_; }

 protected:
  void makeCodeButton(kit::View& row, const kit::Rect& frame, std::function<void()> action);
  void makeVoiceLabel(double y, std::function<void()> action);
  void makeProtocolView(double y);
  double voiceLabelBottom() const;

 private:
  std::shared_ptr<kit::Button> verificationCodeButton_;
  std::shared_ptr<kit::Label> voiceVodeLabel_;
  std::shared_ptr<VZProtocolView> protocolView_;
};
