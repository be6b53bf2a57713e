#include "publish/VZPostFlagController.h"

#include "kit/controls/Button.h"

void VZPostFlagController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择标签");
}

void VZPostFlagController::confirmFlags() {
  close(true);
}

void VZPostFlagController::goBack() {
  close(false);
}

void VZPostFlagController::close(bool confirmed) {
  dismissViewControllerAnimated(true);
  if (auto d = delegate()) d->confirmToback(confirmed);
}
