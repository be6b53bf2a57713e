#pragma once

#include "ui/base/VZTableBaseVC.h"

// The list of the user's common service addresses, with adding and editing. Opened from the settings page; its own
// issue fills it.
class VZMyCommonUseAddressVC : public VZTableBaseVC {
 public:
  void viewDidLoad() override;
};
