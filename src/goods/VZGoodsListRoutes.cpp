#include "goods/VZSearchOrderVC.h"
#include "ui/routes/VZGoodsRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::goodsList(int64_t filtertype,
                                                         const std::optional<std::string>& searchText) {
  auto vc = kit::make<VZSearchOrderVC>();
  vc->initWithShowBackButton(true);
  vc->setFiltertype(filtertype);
  vc->setSearchText(searchText);
  return vc;
}
