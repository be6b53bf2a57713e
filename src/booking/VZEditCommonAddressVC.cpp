#include "booking/VZEditCommonAddressVC.h"

void VZEditCommonAddressVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(manageType_ == 1 ? "新增地址" : "编辑地址");
}
