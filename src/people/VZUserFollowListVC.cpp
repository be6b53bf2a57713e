#include "people/VZUserFollowListVC.h"

#include "ui/routes/VZPeopleRoutes.h"

void VZUserFollowListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle(isOther_ ? "TA的粉丝" : "我的粉丝");
}

std::shared_ptr<kit::ViewController> VZRoutes::userFans(const std::shared_ptr<VZUserInfoItem>& user, bool isOther) {
  auto vc = kit::make<VZUserFollowListVC>();
  vc->initWithShowBackButton(true, true, true);
  vc->setUserInfo(user);
  vc->setIsOther(isOther);
  return vc;
}
