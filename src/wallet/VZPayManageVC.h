#pragma once

#include "ui/base/VZBaseVC.h"

// The pay management page "支付管理".
class VZPayManageVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
