/*
 * Titles the voucher page and builds it with the three flags its list base class is initialised
 * with.
 */
#include "order/VZMyCouponsViewController.h"

#include "ui/routes/VZOrderRoutes.h"

void VZMyCouponsViewController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的团购券");
}

std::shared_ptr<kit::ViewController> VZRoutes::myCoupons() {
  auto vc = kit::make<VZMyCouponsViewController>();
  vc->initWithShowBackButton(true, true, false);
  return vc;
}
