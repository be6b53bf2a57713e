#pragma once

#include "ui/base/VZBaseVC.h"

// The invite-friends page (an invitation shared to the social networks). Opened from the settings page; its own issue
// fills it.
class VZInviteVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
