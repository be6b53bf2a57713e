/*
 * Builds the photo step for one shop, setting the shop id before the screen is returned because
 * viewDidLoad matches it against the kept application.
 */
#include "ui/routes/VZCertifyRoutes.h"
#include "certify/VZApproveNailerVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::approveNailer(const std::string& storeId,
                                                             const std::optional<std::string>& storeName) {
  auto vc = kit::make<VZApproveNailerVC>();
  vc->initWithShowBackButton(true);
  vc->setStore_id(storeId);
  vc->setStore_name(storeName);
  return vc;
}
