#pragma once

#include "ui/VZBaseVC.h"

// The try-on camera screen.
class VZCameraMainViewController : public VZBaseVC {
 public:
  void init() override;
};
