/*
 * Titles the red-packet list and defines the route that builds it, here beside the controller.
 */
#include "promo/VZMyRedPackedViewController.h"

#include "ui/routes/VZPromoRoutes.h"

void VZMyRedPackedViewController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的红包");
}

std::shared_ptr<kit::ViewController> VZRoutes::myRedPackets(const std::shared_ptr<VZUserInfoItem>& user) {
  auto vc = kit::make<VZMyRedPackedViewController>();
  // Initialised before the user is attached.
  vc->initWithShowBackButton(true, true, true);
  vc->setUserInfo(user);
  return vc;
}
