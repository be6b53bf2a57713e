#pragma once

#include <cstdint>

#include "ui/base/VZBaseVC.h"

// The security-question screen.
class VZSecurityVC : public VZBaseVC {
 public:
  // 1: set a security question; 0: verify one.
  int64_t securityType() const { return securityType_; }
  void setSecurityType(int64_t type) { securityType_ = type; }
  // Shown modally (its back action dismisses it).
  bool isPresent() const { return isPresent_; }
  // Dismisses the screen when it is shown modally, else pops it.
  void goBack() override;
  void setIsPresent(bool value) { isPresent_ = value; }

 private:
  int64_t securityType_ = 0;
  bool isPresent_ = false;
};
