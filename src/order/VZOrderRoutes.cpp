#include "ui/routes/VZOrderRoutes.h"

#include "order/VZOrderGoodsDetailShotVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::orderShot(const std::string& orderId) {
  auto vc = kit::make<VZOrderGoodsDetailShotVC>();
  vc->initWithShowBackButton(true);
  vc->setOrderID(orderId);
  return vc;
}
