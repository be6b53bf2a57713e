#pragma once

#include "wallet/password/VZPayPasswordCodeVC.h"

// "找回支付密码" by code: a code by SMS or voice call to the bound number, then the new six-digit
// pay password with that code ("api/finance/password/reset").
class VZFindPayPasswordByCodeVC : public VZPayPasswordCodeVC {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  // "确 定" once the code holds a character and the new password six digits.
  void textFieldEditChanged() override;
  void clickOkButton() override;

 protected:
  void setUpForm(VZFindPayPasswordView& form) override;
  bool checkBeforeAsking() override;
};
