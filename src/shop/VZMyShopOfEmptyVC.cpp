#include "shop/VZMyShopOfEmptyVC.h"

#include "ui/routes/VZShopRoutes.h"

void VZMyShopOfEmptyVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的店铺");
}

std::shared_ptr<kit::ViewController> VZRoutes::myShopOfEmpty() {
  auto vc = kit::make<VZMyShopOfEmptyVC>();
  vc->initWithShowBackButton(true);
  return vc;
}
