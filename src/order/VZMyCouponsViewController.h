#pragma once

#include "ui/base/VZTableBaseVC.h"

// The user's voucher codes, "我的团购券"; made with the three list flags.
class VZMyCouponsViewController : public VZTableBaseVC {
 public:
  void viewDidLoad() override;
};
