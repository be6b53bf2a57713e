#pragma once

#include "ui/base/VZBaseVC.h"

// The user's group-deal orders by state, "我的团购".
class VZMyCouponsListVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  // Opened after a payment the service has not confirmed.
  bool fromPay() const { return fromPay_; }
  void setFromPay(bool v) { fromPay_ = v; }

 private:
  bool fromPay_ = false;
};
