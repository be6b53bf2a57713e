/*
 * Turns one JSON page into a page object whose content_type picks the array read as deals: 1 takes
 * "store_list", 2 takes "coupons_list".
 */
#include "deal/couponContentItem.h"

#include <nlohmann/json.hpp>

#include "deal/VZCouponsItem.h"
#include "lq/Model.h"

std::shared_ptr<couponContentItem> couponContentItem::fromContent(const nlohmann::json& content) {
  auto page = kit::make<couponContentItem>();
  // Malformed input gives a page without deals, not a null pointer.
  if (!content.is_object()) return page;
  const auto type = content.find("content_type");
  if (type != content.end() && type->is_number_integer()) page->content_type = type->get<int64_t>();
  const char* key = page->content_type == 1 ? "store_list" : page->content_type == 2 ? "coupons_list" : nullptr;
  if (!key) return page;
  const auto list = content.find(key);
  if (list == content.end() || !list->is_array()) return page;
  for (const auto& element : *list) {
    // Skipped elements leave no gap, so positions in coupons can differ from those in the JSON.
    if (!element.is_object()) continue;
    auto deal = kit::make<VZCouponsItem>();
    lq::fillByName(*deal, element);
    page->coupons.push_back(deal);
  }
  return page;
}
