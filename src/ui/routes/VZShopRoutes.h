#pragma once

#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class VZShopProfileItem;

// The shop screens other areas open (src/shop/VZShopRoutes.cpp).
namespace VZRoutes {
// A store's page for the store whose id is the text read as an integer.
std::shared_ptr<kit::ViewController> storeProfile(const std::string& storeIdText);
// A store's page by the store's id.
std::shared_ptr<kit::ViewController> store(const std::string& storeId);
// A store's page for the shop record as it is.
std::shared_ptr<kit::ViewController> store(const std::shared_ptr<VZShopProfileItem>& shop);
}  // namespace VZRoutes
