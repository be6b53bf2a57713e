#include "ui/routes/VZGoodsRoutes.h"

#include "goods/VZOrderGoodsDetailVC.h"
#include "goods/VZSearchOrderVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::goods(const std::optional<std::string>& goodsID,
                                                     const std::optional<std::string>& storeID) {
  auto vc = kit::make<VZOrderGoodsDetailVC>();
  vc->initWithShowBackButton(true);
  vc->setGoodsID(goodsID);
  vc->setStoreID(storeID);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::goodsList(int64_t filtertype,
                                                         const std::optional<std::string>& searchText) {
  auto vc = kit::make<VZSearchOrderVC>();
  vc->initWithShowBackButton(true);
  vc->setFiltertype(filtertype);
  vc->setSearchText(searchText);
  return vc;
}
