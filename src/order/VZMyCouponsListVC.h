#pragma once

#include "ui/base/VZBaseVC.h"

// The user's group-deal orders by state, "我的团购".
class VZMyCouponsListVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
