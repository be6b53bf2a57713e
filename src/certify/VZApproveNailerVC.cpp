#include "certify/VZApproveNailerVC.h"

void VZApproveNailerVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("美甲师认证");
}
