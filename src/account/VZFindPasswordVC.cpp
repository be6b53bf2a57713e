#include "account/VZFindPasswordVC.h"

void VZFindPasswordVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("找回密码");
}
