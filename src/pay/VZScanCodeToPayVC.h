#pragma once

#include "ui/base/VZBaseVC.h"

// The page that scans a shop's code to pay it.
class VZScanCodeToPayVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
