#include "ui/routes/VZOrderRoutes.h"

#include "order/VZOrderGoodsDetailShotVC.h"
#include "order/commit/VZCommitOrderVC.h"
#include "order/results/VZAddOrderSuccessVC.h"
#include "order/results/VZNewOrderResultVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::orderShot(const std::string& orderId) {
  auto vc = kit::make<VZOrderGoodsDetailShotVC>();
  vc->initWithShowBackButton(true);
  vc->setOrderID(orderId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::commitOrder(const std::shared_ptr<VZSubscribeListItem>& goods,
                                                           int64_t orderType) {
  auto vc = kit::make<VZCommitOrderVC>();
  vc->initWithShowBackButton(true);
  vc->setGoodsItem(goods);
  vc->setOrderType(orderType);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::bookingResult(const std::string& subscribeId) {
  auto vc = kit::make<VZNewOrderResultVC>();
  vc->initWithShowBackButton(false);
  vc->setSubscribe_id(subscribeId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::addOrderSuccess(const std::string& subscribeId) {
  auto vc = kit::make<VZAddOrderSuccessVC>();
  vc->initWithShowBackButton(false);
  vc->setSubscribe_id(subscribeId);
  return vc;
}
