#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit

// The goods screens other areas open (src/goods/VZGoodsRoutes.cpp).
namespace VZRoutes {
// A goods page by the goods' and the store's ids (either may be missing).
std::shared_ptr<kit::ViewController> goods(const std::optional<std::string>& goodsID,
                                           const std::optional<std::string>& storeID);
}  // namespace VZRoutes
