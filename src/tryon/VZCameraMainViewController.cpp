#include "tryon/VZCameraMainViewController.h"

void VZCameraMainViewController::init() {
  initWithShowBackButton(false);
}
