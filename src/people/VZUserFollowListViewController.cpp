#include "people/VZUserFollowListViewController.h"

#include "ui/routes/VZPeopleRoutes.h"

void VZUserFollowListViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(isOther_ ? "TA的关注" : "我的关注");
}

std::shared_ptr<kit::ViewController> VZRoutes::userFollows(const std::shared_ptr<VZUserInfoItem>& user, bool isOther) {
  auto vc = kit::make<VZUserFollowListViewController>();
  vc->initWithShowBackButton(true);
  vc->setUserInfo(user);
  vc->setIsOther(isOther);
  return vc;
}
