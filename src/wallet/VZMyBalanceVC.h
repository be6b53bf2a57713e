#pragma once

#include "ui/VZTableBaseVC.h"

// The balance page "我的余额" of the signed-in user; made with the three list flags.
class VZMyBalanceVC : public VZTableBaseVC {
 public:
  void viewDidLoad() override;
};
