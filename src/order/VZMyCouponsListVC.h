#pragma once

#include "ui/VZBaseVC.h"

// The user's group-deal orders by state, "我的团购".
class VZMyCouponsListVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
