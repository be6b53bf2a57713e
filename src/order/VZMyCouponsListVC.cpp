/*
 * Titles the group-deal order list, builds it with a back button, and recognises it behind a base
 * screen reference by its type.
 */
#include "order/VZMyCouponsListVC.h"

#include "ui/routes/VZOrderRoutes.h"

void VZMyCouponsListVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的团购");
}

std::shared_ptr<kit::ViewController> VZRoutes::myCouponsList() {
  auto vc = kit::make<VZMyCouponsListVC>();
  vc->initWithShowBackButton(true);
  return vc;
}

bool VZRoutes::isMyCouponsList(const kit::ViewController& screen) {
  return dynamic_cast<const VZMyCouponsListVC*>(&screen) != nullptr;
}
