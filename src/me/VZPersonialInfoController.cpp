#include "me/VZPersonialInfoController.h"

#include "kit/core/Notification.h"

void VZPersonialInfoController::init() {
  initWithShowBackButton(true);
}

void VZPersonialInfoController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(type_ == 0 ? "完善资料" : "个人资料");
}

void VZPersonialInfoController::goBack() {
  if (type_ == 0) {
    finishCompletionStep();
    return;
  }
  VZBaseVC::goBack();
}

void VZPersonialInfoController::finishCompletionStep() {
  auto nav = navigationController();
  std::shared_ptr<kit::ViewController> from =
      nav ? std::static_pointer_cast<kit::ViewController>(nav) : self<kit::ViewController>();
  from->dismissViewControllerAnimated(true, [] {
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("UserLoginSuccessNotificationName");
    center.post("UserUpdateSuccessNotificationName");
  });
}
