/*
 * Stacks a label, a field, a second label and a button in one pass, each placed from the bottom
 * edge of the one before, so the order of creation matters. A tap on the button goes to a weakly
 * held delegate and is dropped when there is none.
 */
#include "wallet/security/VZVerifySecurityView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "wallet/security/VZSecurityForms.h"

void VZVerifySecurityView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.width() - 30;
  securityIssueLabel_ = vzlabel::make({15, 22, w, 14}, 14, 0x333333);
  addSubview(securityIssueLabel_);
  answerTextField_ = vzsecurityform::answerField({15, securityIssueLabel_->frame().maxY() + 28, w, 41});
  addSubview(answerTextField_);
  chanceLabel_ = vzlabel::make({15, answerTextField_->frame().maxY() + 12, w, 12}, 14, 0xFF4770);
  addSubview(chanceLabel_);
  // The button's top is fixed at 169 (22+14+28+41+12+12+40), so it stays put whether or not the
  // label above it has text.
  verifyButton_ = vzsecurityform::formButton({15, chanceLabel_->frame().maxY() + 40, w, 39}, "验证");
  verifyButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZVerifySecurityView>(), [this] { verifyAction(); })),
      kit::ControlEventTouchUpInside);
  addSubview(verifyButton_);
}

void VZVerifySecurityView::setVerifyButtonAbilityWith(bool enabled) {
  vzsecurityform::setButtonAbility(*verifyButton_, enabled);
}

void VZVerifySecurityView::verifyAction() {
  if (auto d = delegate()) d->clickVerifyButton();
}
