#include "order/VZNewOrderResultVC.h"

void VZNewOrderResultVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("预约结果");
}
