#include "me/VZMeVC.h"

#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "service/GlobalDataModel.h"
#include "ui/VZRoutes.h"

VZMeVC::~VZMeVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZMeVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  auto& center = kit::NotificationCenter::defaultCenter();
  center.removeObserver(this);
  center.addObserver(this, "UserClickMemberCenterSuccessName",
                     kit::guard(weakSelf<VZMeVC>(), [this](const kit::Notification&) { checkLoginStatus(); }));
}

void VZMeVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  VZRoutes::hidesTabBar(false, true);
}

void VZMeVC::checkLoginStatus() {
  auto session = gdm() ? gdm() : GlobalDataModel::sharedInstance();
  if (!session->isLogin()) {
    auto nav = navigationController();
    auto visible = nav ? nav->visibleViewController() : nullptr;
    if (visible && dynamic_cast<VZMeVC*>(visible.get())) showLoginVC(true);
    return;
  }
  getMeUserInfo();
  checkUserMessage();
}
