#include "share/VZSyncSettingVC.h"

void VZSyncSettingVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("同步设置");
}
