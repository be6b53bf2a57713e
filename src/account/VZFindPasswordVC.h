#pragma once

#include "ui/VZBaseVC.h"

// The find-password page ("找回密码"), opened from the login page.
class VZFindPasswordVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
