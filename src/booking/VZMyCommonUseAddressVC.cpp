#include "booking/VZMyCommonUseAddressVC.h"

void VZMyCommonUseAddressVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("常用地址");
}
