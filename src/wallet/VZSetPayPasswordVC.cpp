/*
 * Chooses the way back from isPresent_, which must match how the screen was shown.
 */
#include "wallet/VZSetPayPasswordVC.h"

void VZSetPayPasswordVC::goBack() {
  if (isPresent_)
    dismissViewControllerAnimated(true, nullptr);
  else
    VZBaseVC::goBack();
}
