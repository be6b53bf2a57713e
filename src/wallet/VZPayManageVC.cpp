/*
 * Gives the pay management page its title after the base class has loaded.
 */
#include "wallet/VZPayManageVC.h"

void VZPayManageVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("支付管理");
}
