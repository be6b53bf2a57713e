#pragma once

#include "ui/base/VZBaseVC.h"

// The "我的店铺" page of a user who has no shop yet.
class VZMyShopOfEmptyVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
