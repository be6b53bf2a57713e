/*
 * Sets the result page's title after the base class has loaded.
 */
#include "order/VZAddOrderSuccessVC.h"

void VZAddOrderSuccessVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("支付结果");
}
