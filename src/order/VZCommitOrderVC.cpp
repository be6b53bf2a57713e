/*
 * Titles the commit-order page after the base class's own loading.
 */
#include "order/VZCommitOrderVC.h"

void VZCommitOrderVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("提交订单");
}
