#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "wallet/security/VZSecurityViewDelegates.h"

// The set form of the security question: a notice, the question button (its title at the left,
// an arrow at its right), the answer field and "保存", disabled at first.
class VZSetSecurityView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZSetSecurityViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSetSecurityViewDelegate> d) { delegate_ = std::move(d); }

  // The question button's and the save button's actions: the keyboard goes, then the delegate.
  void selectIssue();
  void saveAction();
  // Enables "保存" (0xFF4770) or disables it (0xFBAEBF).
  void setSaveButtonAbilityWith(bool enabled);
  // Keeps the question button's current title at its left edge.
  void resetIssueButtonTitleEdgeInset();

  const std::shared_ptr<kit::Label>& tipsLabel() const { return tipsLabel_; }
  const std::shared_ptr<kit::Button>& issueButton() const { return issueButton_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }
  const std::shared_ptr<kit::TextField>& answerTextField() const { return answerTextField_; }
  const std::shared_ptr<kit::Button>& saveButton() const { return saveButton_; }

 private:
  void setUpViews();
  void makeConstraints();

  std::weak_ptr<VZSetSecurityViewDelegate> delegate_;
  std::shared_ptr<kit::Label> tipsLabel_;
  std::shared_ptr<kit::Button> issueButton_, saveButton_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
  std::shared_ptr<kit::TextField> answerTextField_;
};
