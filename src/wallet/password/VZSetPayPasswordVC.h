#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"
#include "ui/pay/VZSetPayPasswordVCDelegate.h"
#include "wallet/password/VZSetPayPasswordViewDelegate.h"

class VZSetPayPasswordView;

// The page "设置支付密码": the new six-digit pay password typed twice. Type 0 sets a first pay
// password ("api/finance/password/set"), records it in the session (the password itself in the
// keychain only) and offers to set a security question, which the delegate opens; type 1 resets
// it after a verified security question ("api/finance/password/reset" with the answer) and
// returns to the find-pay-password page.
class VZSetPayPasswordVC : public VZBaseVC, public VZSetPayPasswordViewDelegate {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  ~VZSetPayPasswordVC() override;

  // 0: set a new pay password; 1: reset it after the security question.
  int64_t setPayPasswordType() const { return setPayPasswordType_; }
  void setSetPayPasswordType(int64_t type) { setPayPasswordType_ = type; }
  // Shown modally inside its own navigation controller: going back dismisses it.
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool value) { isPresent_ = value; }
  std::shared_ptr<VZSetPayPasswordVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSetPayPasswordVCDelegate> d) { delegate_ = std::move(d); }
  // Type 1: the verified answer to the security question, sent as "issue_password".
  const std::optional<std::string>& issue_content() const { return issue_content_; }
  void setIssue_content(std::optional<std::string> answer) { issue_content_ = std::move(answer); }
  const std::shared_ptr<VZSetPayPasswordView>& setPayPasswordView() const { return setPayPasswordView_; }

  // Presented: dismisses without animation; a reset: pops to the find-pay-password page (stays
  // when there is none); else pops one level.
  void goBack() override;
  // Save is enabled when both rows hold a six-digit password.
  void textFieldTextDidChanged();
  void clickSaveWith(const std::string& password, const std::string& againPassword) override;

 private:
  void saved(const std::string& password);
  void showSuccessAlert();

  int64_t setPayPasswordType_ = 0;
  bool isPresent_ = false;
  std::weak_ptr<VZSetPayPasswordVCDelegate> delegate_;
  std::optional<std::string> issue_content_;
  std::shared_ptr<VZSetPayPasswordView> setPayPasswordView_;
};
