/*
 * Opens the goods-list screen for callers that see it only as a kit::ViewController, and repeats a
 * search in it.
 */
#include "goods/VZSearchOrderVC.h"
#include "service/orders/AffirExtinfo.h"
#include "ui/routes/VZGoodsRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::goodsList(int64_t filtertype,
                                                         const std::optional<std::string>& searchText) {
  auto vc = kit::make<VZSearchOrderVC>();
  vc->initWithShowBackButton(true);
  vc->setFiltertype(filtertype);
  vc->setSearchText(searchText);
  return vc;
}

// The filter type is fixed at 2 here, while goodsList takes it from the caller.
std::shared_ptr<kit::ViewController> VZRoutes::stylesToHome(std::shared_ptr<AffirExtinfo> info,
                                                            const std::optional<std::string>& keyword) {
  auto vc = kit::make<VZSearchOrderVC>();
  vc->init();
  vc->setAffirExtinfo(std::move(info));
  vc->setSearchText(keyword);
  vc->setFiltertype(2);
  return vc;
}

void VZRoutes::searchStylesToHome(kit::ViewController& styles, const std::optional<std::string>& keyword) {
  auto* list = dynamic_cast<VZSearchOrderVC*>(&styles);
  // A controller of another type is ignored.
  if (!list) return;
  list->setSearchText(keyword);
  // The text must be set before the reload is triggered.
  list->onFeedViewLoadData();
}
