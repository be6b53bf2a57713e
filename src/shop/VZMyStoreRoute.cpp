/*
 * Builds the detail page of one store, setting its id and name before handing it to the caller.
 */
#include "shop/VZStoreDetailController.h"
#include "ui/routes/VZShopRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::myStore(const std::string& storeId, const std::string& storeName) {
  auto vc = kit::make<VZStoreDetailController>();
  vc->initWithShowBackButton(true);
  vc->setStore_id(storeId);
  vc->setStore_name(storeName);
  return vc;
}
