#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/registViewDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZCodeRequestFlow;
class VZSetPasswordView;

// The find-password page ("找回密码"): the account's mobile number, a code by SMS or voice call
// and a new password, sent together. A reset pops the page and posts the number and the new
// password (in memory only) for the login page, which logs in with them.
class VZFindPasswordVC : public VZBaseVC, public registViewDelegate {
 public:
  void viewDidLoad() override;
  void goBack() override;

  void getCodeButtonClickWith(int64_t kind) override;
  void registRightNow() override;

  void getAuthCodeWithCodeStr(const std::optional<std::string>& imageCode);
  void timerAction();
  bool verifyUserName();
  void setPasswordSuccessWithPhoneNumber(const std::string& phone, const std::string& password);

  const std::shared_ptr<VZSetPasswordView>& setView() const { return setView_; }
  // The code request, its countdown timer and its image-code dialog.
  const std::shared_ptr<VZCodeRequestFlow>& codeFlow() const { return codeFlow_; }

 private:
  std::shared_ptr<VZSetPasswordView> setView_;
  std::shared_ptr<VZCodeRequestFlow> codeFlow_;
};
