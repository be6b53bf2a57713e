#include "publish/VZPostSearchVC.h"

void VZPostSearchVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("店铺");
}
