#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "wallet/security/VZSecurityViewDelegates.h"

// The verify form of the security question: the user's question, her answer, the tries she has
// left today (empty until the service refuses an answer) and "验证", disabled at first. The page
// fills the labels and reads the answer; the field itself limits nothing.
class VZVerifySecurityView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZVerifySecurityViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZVerifySecurityViewDelegate> d) { delegate_ = std::move(d); }

  // Enables "验证" (0xFF4770) or disables it (0xFBAEBF).
  void setVerifyButtonAbilityWith(bool enabled);
  void verifyAction();

  const std::shared_ptr<kit::Label>& securityIssueLabel() const { return securityIssueLabel_; }
  const std::shared_ptr<kit::TextField>& answerTextField() const { return answerTextField_; }
  const std::shared_ptr<kit::Label>& chanceLabel() const { return chanceLabel_; }
  const std::shared_ptr<kit::Button>& verifyButton() const { return verifyButton_; }

 private:
  std::weak_ptr<VZVerifySecurityViewDelegate> delegate_;
  std::shared_ptr<kit::Label> securityIssueLabel_, chanceLabel_;
  std::shared_ptr<kit::TextField> answerTextField_;
  std::shared_ptr<kit::Button> verifyButton_;
};
