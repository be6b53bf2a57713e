#include "evaluation/VZEvalutionVC.h"

void VZEvalutionVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("用户评价");
}
