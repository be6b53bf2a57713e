// A plain page in place of the shop map until the location area's map page lands; the route's
// definition moves there with it.
#include "ui/base/VZBaseVC.h"
#include "ui/routes/VZLocationRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::shopMap(const std::string& shopName, const std::string& lontitude,
                                                       const std::string& latitude, const std::string& shopAddress) {
  (void)lontitude, (void)latitude, (void)shopAddress;
  auto page = kit::make<VZBaseVC>();
  page->initWithShowBackButton(true);
  page->setTitle(shopName);
  return page;
}
