#pragma once

#include "ui/VZBaseVC.h"

// The registration screen.
class VZRegistViewController : public VZBaseVC {
 public:
  // True when it is presented modally (its way back dismisses instead of popping).
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool value) { isPresent_ = value; }

 private:
  bool isPresent_ = false;
};
