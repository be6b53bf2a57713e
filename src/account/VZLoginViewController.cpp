#include "account/VZLoginViewController.h"

#include "service/GlobalDataModel.h"

void VZLoginViewController::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  GlobalDataModel::sharedInstance()->setIsShowingLogin(false);
}
