#include "pay/VZScanCodeToPayVC.h"

#include "ui/routes/VZPayRoutes.h"

void VZScanCodeToPayVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("扫码付款");
}

std::shared_ptr<kit::ViewController> VZRoutes::scanCodeToPay() {
  auto vc = kit::make<VZScanCodeToPayVC>();
  vc->initWithShowBackButton(true);
  return vc;
}
