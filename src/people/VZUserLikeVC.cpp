#include "people/VZUserLikeVC.h"

#include "ui/routes/VZPeopleRoutes.h"

void VZUserLikeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(isOtherUser_ ? "TA喜欢的" : "我喜欢的");
}

std::shared_ptr<kit::ViewController> VZRoutes::userLikes(const std::shared_ptr<VZUserInfoItem>& user,
                                                         bool isOtherUser) {
  auto vc = kit::make<VZUserLikeVC>();
  vc->initWithShowBackButton(true);
  vc->setUserItem(user);
  vc->setIsOtherUser(isOtherUser);
  return vc;
}
