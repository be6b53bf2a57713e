/*
 * Titles the balance page and provides the route that creates it with all three flags set.
 */
#include "wallet/VZMyBalanceVC.h"

#include "ui/routes/VZWalletRoutes.h"

void VZMyBalanceVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的余额");
}

std::shared_ptr<kit::ViewController> VZRoutes::myBalance() {
  auto vc = kit::make<VZMyBalanceVC>();
  vc->initWithShowBackButton(true, true, true);
  return vc;
}
