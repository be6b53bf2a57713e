#pragma once

#include "ui/VZBaseVC.h"

// The login screen. Presented by the base screen's login prompt inside a navigation controller;
// when it disappears the session may show a login screen again.
class VZLoginViewController : public VZBaseVC {
 public:
  void viewDidDisappear(bool animated) override;

  // True when the user came to it from a tab change: leaving it by its back button selects the
  // tab that was selected before.
  bool isChangeTab() const { return isChangeTab_; }
  void setIsChangeTab(bool value) { isChangeTab_ = value; }

 private:
  bool isChangeTab_ = false;
};
