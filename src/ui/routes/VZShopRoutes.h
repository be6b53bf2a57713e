#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"

class VZShopProfileItem;

// The shop screens other areas open (src/shop/VZShopRoutes.cpp).
namespace VZRoutes {
// A store's page for the store whose id is the text read as an integer.
std::shared_ptr<kit::ViewController> storeProfile(const std::string& storeIdText);
// A store's page by the store's id.
std::shared_ptr<kit::ViewController> store(const std::string& storeId);
// A store's page for the shop record as it is.
std::shared_ptr<kit::ViewController> store(const std::shared_ptr<VZShopProfileItem>& shop);
// The shop page of the user's own shop, by its id and name.
std::shared_ptr<kit::ViewController> myStore(const std::string& storeId, const std::string& storeName);
// "我的店铺" for a user without a shop.
std::shared_ptr<kit::ViewController> myShopOfEmpty();
// The shop list: the shops of the user's city, or those found for the search text.
std::shared_ptr<kit::ViewController> shops(const std::optional<std::string>& searchText);
// The users who follow the shop.
std::shared_ptr<kit::ViewController> storeFollowers(const std::shared_ptr<VZShopProfileItem>& shop);
// Whether the screen is a shop page.
bool isStore(const kit::ViewController& screen);
}  // namespace VZRoutes
