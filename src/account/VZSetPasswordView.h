#pragma once

#include <memory>
#include <string>

#include "account/VZCodeFormView.h"
#include "account/registViewDelegate.h"
#include "kit/controls/TextField.h"

// The phone, code and password form of registration and password recovery: three rows, the
// voice-code line, the complete button ("注 册" by default) and the agreement line. It sends
// nothing and keeps no timer; it enables the complete button itself when all three fields hold
// text, and caps the password at 20 characters.
class VZSetPasswordView : public VZCodeFormView, public kit::TextFieldDelegate {
 public:
  ~VZSetPasswordView() override;
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<registViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<registViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::TextField>& NumberField() const { return numberField_; }
  const std::shared_ptr<kit::TextField>& codeNumField() const { return codeNumField_; }
  const std::shared_ptr<kit::TextField>& PasswordField() const { return passwordField_; }
  const std::shared_ptr<kit::Button>& completeBtn() const { return completeBtn_; }

  std::shared_ptr<kit::TextField> phoneField() const override { return numberField_; }
  std::shared_ptr<kit::TextField> codeField() const override { return codeNumField_; }
  std::shared_ptr<kit::Button> confirmButton() const override { return completeBtn_; }

  void cancleKeyBoard();
  void getMessageCodeAction();
  void voiceAction();
  void registNow();
  void showProtocols() override;
  void textFieldEditChanged(kit::TextField& field);

  bool textFieldShouldReturn(kit::TextField& field) override;
  bool shouldChangeCharactersInRange(kit::TextField& field, kit::Range range, const std::string& replacement) override;

  static constexpr int64_t kPasswordLimit = 20;

 private:
  std::weak_ptr<registViewDelegate> delegate_;
  std::shared_ptr<kit::TextField> numberField_, codeNumField_, passwordField_;
  std::shared_ptr<kit::Button> completeBtn_;
};
