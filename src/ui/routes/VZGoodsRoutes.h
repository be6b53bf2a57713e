#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class AffirExtinfo;

// The goods screens other areas open (src/goods/VZGoodsRoutes.cpp).
namespace VZRoutes {
// A goods page by the goods' and the store's ids (either may be missing).
std::shared_ptr<kit::ViewController> goods(const std::optional<std::string>& goodsID,
                                           const std::optional<std::string>& storeID);
// A goods page opened for a booking of the order type (1 at the shop, 2 at home).
std::shared_ptr<kit::ViewController> goods(const std::optional<std::string>& goodsID,
                                           const std::optional<std::string>& storeID, int64_t orderType);
// The goods list: 1 goods served at the shop, 2 at home, 3 the goods found for the search text.
std::shared_ptr<kit::ViewController> goodsList(int64_t filtertype, const std::optional<std::string>& searchText);
// The goods that can be booked at home for the booking form, narrowed by the keyword, as the
// at-home choice page embeds them under its own top bar (a child screen, loading when it loads).
std::shared_ptr<kit::ViewController> stylesToHome(std::shared_ptr<AffirExtinfo> info,
                                                  const std::optional<std::string>& keyword);
// Gives such an embedded list a new keyword and loads its first page again; nothing for another
// screen.
void searchStylesToHome(kit::ViewController& styles, const std::optional<std::string>& keyword);
// Whether the screen is a goods page (a flow that began there returns to it).
bool isGoodsPage(const kit::ViewController& vc);
}  // namespace VZRoutes
