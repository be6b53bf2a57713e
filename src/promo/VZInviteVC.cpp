/*
 * Sets the page's title after the base class has loaded.
 */
#include "promo/VZInviteVC.h"

void VZInviteVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("邀请好友");
}
