#include "ui/routes/VZGoodsRoutes.h"

#include "goods/VZOrderGoodsDetailVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::goods(const std::optional<std::string>& goodsID,
                                                     const std::optional<std::string>& storeID) {
  auto vc = kit::make<VZOrderGoodsDetailVC>();
  vc->initWithShowBackButton(true);
  vc->setGoodsID(goodsID);
  vc->setStoreID(storeID);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::goods(const std::optional<std::string>& goodsID,
                                                     const std::optional<std::string>& storeID, int64_t orderType) {
  auto vc = kit::make<VZOrderGoodsDetailVC>();
  vc->initWithShowBackButton(true);
  vc->setGoodsID(goodsID);
  vc->setStoreID(storeID);
  vc->setOrderType(orderType);
  return vc;
}

bool VZRoutes::isGoodsPage(const kit::ViewController& vc) {
  return dynamic_cast<const VZOrderGoodsDetailVC*>(&vc) != nullptr;
}
