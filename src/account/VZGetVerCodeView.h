#pragma once

#include <memory>
#include <string>

#include "account/VZCodeFormView.h"
#include "account/VZGetVerCodeViewDelegate.h"

// The phone-and-code form: a mobile number with the get-code button, the code, the voice-code
// line, "确 定" and the agreement line. It sends nothing and keeps no timer: taps go to the
// delegate, and the owner drives the get-code button. Laid out on the screen's width.
class VZGetVerCodeView : public VZCodeFormView {
 public:
  ~VZGetVerCodeView() override;
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZGetVerCodeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGetVerCodeViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::TextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<kit::TextField>& verCodeTextField() const { return verCodeTextField_; }
  const std::shared_ptr<kit::Button>& verifiButton() const { return verifiButton_; }

  std::shared_ptr<kit::TextField> phoneField() const override { return phoneTextField_; }
  std::shared_ptr<kit::TextField> codeField() const override { return verCodeTextField_; }
  std::shared_ptr<kit::Button> confirmButton() const override { return verifiButton_; }

  // Empties both fields after a logout; the confirm button stops reacting (keeping its colour)
  // and the get-code button turns 0xFBAEBF.
  void logoutSet();
  void returnKeyAction();
  void getMessageCodeAction();
  void voiceAction();
  void verifiAction();
  void showProtocols() override;
  void textFieldEditChanged(kit::TextField& field);

 private:
  void setUpWithFrame();

  std::weak_ptr<VZGetVerCodeViewDelegate> delegate_;
  std::shared_ptr<kit::TextField> phoneTextField_, verCodeTextField_;
  std::shared_ptr<kit::Button> verifiButton_;
};
