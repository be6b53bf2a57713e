/*
 * Builds the booking screens behind VZRoutes, so a caller gets a plain view controller and needs
 * none of the concrete screen headers. Each function makes a page, initialises it, hands over its
 * input if it takes one and returns it; showing the page is left to the caller.
 */
#include "ui/routes/VZBookingRoutes.h"
#include "booking/VZMyCommonUseAddressVC.h"
#include "booking/VZOrderToHomeInfoVC.h"
#include "booking/VZSelectCommonAddressVC.h"
#include "booking/VZSubscribeToHomeVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::commonAddresses() {
  auto page = kit::make<VZMyCommonUseAddressVC>();
  page->initWithShowBackButton(true, true, true);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::subscribeToHome(
    const std::vector<std::shared_ptr<VZSubscribeListItem>>& goods) {
  auto page = kit::make<VZSubscribeToHomeVC>();
  page->initWithShowBackButton(true);
  // Adds the goods behind whatever the page's list already holds, in the given order and with
  // duplicates kept.
  page->listArray().insert(page->listArray().end(), goods.begin(), goods.end());
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::orderToHomeInfo() {
  auto page = kit::make<VZOrderToHomeInfoVC>();
  page->initWithShowBackButton(true);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::selectCommonAddress(
    const std::shared_ptr<VZCommonAddressItem>& current, std::weak_ptr<VZSelectCommonAddressVCDelegate> delegate) {
  auto page = kit::make<VZSelectCommonAddressVC>();
  page->initWithShowBackButton(true, true, true);
  page->setCurrentAddressItem(current);
  page->setDelegate(std::move(delegate));
  return page;
}
