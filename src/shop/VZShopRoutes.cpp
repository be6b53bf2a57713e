/*
 * Builds the shop screens and returns them as plain view controllers, so callers need not know the
 * concrete classes. The pattern is make, initialise with a back button, then hand over the data.
 * The store routes lead to the same detail screen and differ in what they fill in: an id, an id
 * with a name, or a shop item.
 */
#include "ui/routes/VZShopRoutes.h"

#include "lq/Convert.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZMyShopOfEmptyVC.h"
#include "shop/VZShopController.h"
#include "shop/VZStoreDetailController.h"
#include "shop/VZStoreFollowListVC.h"

// Wraps the id, read as an integer, in an otherwise blank shop and takes the shop overload; the
// text overload of store passes its id on unchanged.
std::shared_ptr<kit::ViewController> VZRoutes::storeProfile(const std::string& storeIdText) {
  auto shop = kit::make<VZShopProfileItem>();
  shop->store_id = lq::convert::integerValue(storeIdText);
  return store(shop);
}

std::shared_ptr<kit::ViewController> VZRoutes::store(const std::string& storeId) {
  auto vc = kit::make<VZStoreDetailController>();
  vc->initWithShowBackButton(true);
  vc->setStore_id(storeId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::store(const std::shared_ptr<VZShopProfileItem>& shop) {
  auto page = kit::make<VZStoreDetailController>();
  page->initWithShowBackButton(true);
  page->setDistanceItem(shop);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::shops(const std::optional<std::string>& searchText) {
  auto list = kit::make<VZShopController>();
  list->initWithShowBackButton(true, true, true);
  // Without a text the setter is not called at all, whereas an empty text is still handed on.
  if (searchText) list->setSearchText(*searchText);
  return list;
}

bool VZRoutes::isStore(const kit::ViewController& screen) {
  // Casting the address gives null for another kind of screen, where a reference cast would throw.
  // Subclasses of the detail screen count as stores too.
  return dynamic_cast<const VZStoreDetailController*>(&screen) != nullptr;
}

std::shared_ptr<kit::ViewController> VZRoutes::myShopOfEmpty() {
  auto vc = kit::make<VZMyShopOfEmptyVC>();
  vc->initWithShowBackButton(true);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::storeFollowers(const std::shared_ptr<VZShopProfileItem>& shop) {
  auto list = kit::make<VZStoreFollowListVC>();
  list->initWithShowBackButton(true, true, true);
  list->setShopProfileItem(shop);
  return list;
}

std::shared_ptr<kit::ViewController> VZRoutes::myStore(const std::string& storeId, const std::string& storeName) {
  auto vc = kit::make<VZStoreDetailController>();
  vc->initWithShowBackButton(true);
  vc->setStore_id(storeId);
  vc->setStore_name(storeName);
  return vc;
}
