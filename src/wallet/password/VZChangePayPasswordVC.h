#pragma once

#include "wallet/password/VZPayPasswordCodeVC.h"

// "修改支付密码": a code by SMS or voice call to the bound number, the current pay password and
// the new six-digit one ("api/finance/password/edit"); "找回密码" at the right of the bar opens
// the find-pay-password page.
class VZChangePayPasswordVC : public VZPayPasswordCodeVC {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void addRightItem();
  void findPasswordAction();
  // "确 定" once the code and the current password hold a character and the new one six digits.
  void textFieldEditChanged() override;
  void clickOkButton() override;

 protected:
  void setUpForm(VZFindPayPasswordView& form) override;
};
