#include "location/VZSelectLocationController.h"

void VZSelectLocationController::initWithCallbackView(const std::shared_ptr<kit::ViewController>& callbackView) {
  callbackView_ = callbackView;
  initWithShowBackButton(true);
}

void VZSelectLocationController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择地区");
}
