#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ui/base/VZBaseVC.h"
#include "ui/pay/VZBalancePayPasswordViewDelegate.h"
#include "wallet/security/VZSecurityViewDelegates.h"

class VZBalancePayPasswordView;
class VZSecurityIssueItem;
class VZSelectIssueView;
class VZSetSecurityView;
class VZVerifySecurityView;

// The security-question page. Set mode (`securityType` 1, "设置密保"): the user picks one of the
// service's questions, types an answer of 1 to 10 characters and confirms with her pay password,
// asked on the pay-password sheet (`showPsdView`) or taken from the session right after a new pay
// password was set. Verify mode (0, "验证密保"): she answers her own question; a right answer
// opens the set-pay-password page in its reset mode with that answer.
class VZSecurityVC : public VZBaseVC,
                     public VZSetSecurityViewDelegate,
                     public VZVerifySecurityViewDelegate,
                     public VZSelectIssueViewDelegate,
                     public VZBalancePayPasswordViewDelegate {
 public:
  using IssueList = std::vector<std::shared_ptr<VZSecurityIssueItem>>;
  static constexpr int64_t kMaxAnswerLength = 10;

  ~VZSecurityVC() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;

  // 1: set a security question; 0: verify one; another value builds an empty page.
  int64_t securityType() const { return securityType_; }
  void setSecurityType(int64_t type) { securityType_ = type; }
  // Shown modally (leaving dismisses it) or pushed (leaving pops it).
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool value) { isPresent_ = value; }
  // Set mode: ask for the pay password on the sheet before saving.
  bool showPsdView() const { return showPsdView_; }
  void setShowPsdView(bool value) { showPsdView_ = value; }

  const IssueList& issueArray() const { return issueArray_; }
  const std::shared_ptr<VZSecurityIssueItem>& selectIssueItem() const { return selectIssueItem_; }
  const std::shared_ptr<VZSetSecurityView>& setSecurityView() const { return setSecurityView_; }
  const std::shared_ptr<VZVerifySecurityView>& verifySecurityView() const { return verifySecurityView_; }
  const std::shared_ptr<VZSelectIssueView>& selectIssueView() const { return selectIssueView_; }
  const std::shared_ptr<VZBalancePayPasswordView>& balancePayPasswordView() const { return balancePayPasswordView_; }

  void getUserSecurityIssue();
  void getSecurityIssueList();
  void textFieldTextDidChanged();
  // Shows the outcome of a verification answer's "content".
  void alertUserWith(const nlohmann::json& content);
  // Sends the chosen question and the answer under the pay password.
  void setUserPaySecurity(const std::string& password);
  void goBack() override;

  void clickSelectIssue() override;
  void clickSaveButton() override;
  void clickVerifyButton() override;
  void clickOkActionWith(int64_t row) override;
  void clickBack() override;
  bool verificationBalancePayPasswordWith(const std::string& password) override;

 private:
  void observeAnswer(const void* field);
  void showPasswordSheet();

  int64_t securityType_ = 0;
  bool isPresent_ = false;
  bool showPsdView_ = false;
  IssueList issueArray_;
  std::shared_ptr<VZSecurityIssueItem> selectIssueItem_;
  std::shared_ptr<VZSetSecurityView> setSecurityView_;
  std::shared_ptr<VZVerifySecurityView> verifySecurityView_;
  std::shared_ptr<VZSelectIssueView> selectIssueView_;
  std::shared_ptr<VZBalancePayPasswordView> balancePayPasswordView_;
};
