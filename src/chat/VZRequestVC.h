#pragma once

#include "ui/base/VZBaseVC.h"

// A new customer-service ticket (feedback) for the signed-in user (the help desk's own screen).
class VZRequestVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  // Presented as the root of its navigation controller: going back closes it.
  void goBack() override;
};
