/*
 * Builds the city choice, shop map and location choice screens for callers that see only the
 * VZRoutes functions. Each function creates its controller, runs its init method first and then
 * sets the remaining properties. Delegates are passed on as weak pointers, so the caller must keep
 * them alive.
 */
#include "ui/routes/VZLocationRoutes.h"

#include "kit/screens/NavigationController.h"
#include "location/VZSelectCityViewController.h"
#include "location/VZSelectLocationController.h"
#include "location/VZShopMapViewController.h"
#include "ui/VZRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::selectCity(int64_t cityType,
                                                          std::weak_ptr<selectCityViewDelegate> delegate,
                                                          bool hideBackBtn, bool isSelected) {
  auto chooser = kit::make<VZSelectCityViewController>();
  // The init method takes the opposite sense: hideBackBtn = true passes false.
  chooser->initWithShowBackButton(!hideBackBtn);
  chooser->setCityType(static_cast<uint64_t>(cityType));
  chooser->setDelegate(std::move(delegate));
  chooser->setHideBackBtn(hideBackBtn);
  chooser->setIsSelected(isSelected);
  // Comes back wrapped in a navigation controller, unlike the other two screens, which are
  // returned bare.
  return navigationController(chooser);
}

std::shared_ptr<kit::ViewController> VZRoutes::shopMap(const std::string& shopName, const std::string& lontitude,
                                                       const std::string& latitude, const std::string& shopAddress) {
  auto map = kit::make<VZShopMapViewController>();
  // Longitude goes before latitude, both as text; swapping them would still compile.
  map->initWithTitle(shopName, lontitude, latitude);
  map->setShopAddress(shopAddress);
  return map;
}

std::shared_ptr<kit::ViewController> VZRoutes::selectLocation(const std::shared_ptr<kit::ViewController>& callbackView,
                                                              std::weak_ptr<seleectLocationDelegate> delegate) {
  auto page = kit::make<VZSelectLocationController>();
  page->initWithCallbackView(callbackView);
  page->setDelegate(std::move(delegate));
  return page;
}
