#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/VZActiviteDelegate.h"
#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"

class VZCodeFormView;
class VZCodeRequestFlow;

// The screen on which a signed-in user binds a mobile number to her account ("绑定手机号" when
// `isBinding`) or activates it ("账号激活"): a code by SMS or voice call for the number, then the
// code confirmed. Openers present it inside a navigation controller; it closes by dismissing.
class VZActViewController : public VZBaseVC {
 public:
  static constexpr const char* kPhoneBound = "UserBindingMobilePhoneSuccessName";

  ~VZActViewController() override;
  void createMode();
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  bool isBinding() const { return isBinding_; }
  void setIsBinding(bool value) { isBinding_ = value; }
  std::shared_ptr<VZActiviteDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZActiviteDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<kit::TextField> phoneText() const;
  std::shared_ptr<kit::TextField> codeText() const;
  std::shared_ptr<kit::Button> loginBtn() const;
  std::shared_ptr<kit::Button> verificationCodeButton() const;
  std::shared_ptr<kit::Label> voiceVodeLabel() const;
  // The code request, its countdown timer and its image-code dialog.
  const std::shared_ptr<VZCodeRequestFlow>& codeFlow() const { return codeFlow_; }

  void messageCodeAction();
  void voiceAction();
  void actAndloginBtn();
  void cancelKeyboard();
  void textFieldEditChanged(kit::TextField& field);

 private:
  void bound(const std::string& phone);

  bool isBinding_ = false;
  std::weak_ptr<VZActiviteDelegate> delegate_;
  std::string phoneStr_;
  std::shared_ptr<VZCodeFormView> form_;
  std::shared_ptr<VZCodeRequestFlow> codeFlow_;
};
