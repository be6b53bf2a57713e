/*
 * Leaves the screen by dismissal or the base class's way, as isPresent_ says.
 */
#include "wallet/VZSecurityVC.h"

void VZSecurityVC::goBack() {
  if (isPresent_)
    dismissViewControllerAnimated(true, nullptr);
  else
    VZBaseVC::goBack();
}
