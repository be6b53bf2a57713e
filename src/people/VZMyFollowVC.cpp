#include "people/VZMyFollowVC.h"

void VZMyFollowVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的关注");
}
