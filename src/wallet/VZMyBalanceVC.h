#pragma once

#include "ui/base/VZTableBaseVC.h"

// The balance page "我的余额" of the signed-in user; made with the three list flags.
class VZMyBalanceVC : public VZTableBaseVC {
 public:
  void viewDidLoad() override;
};
