/*
 * Builds a coupon page from an answer's "content", whose "content_type" decides both which list is
 * read and how its elements are turned into items.
 */
#include "service/couponContentItem.h"

#include <nlohmann/json.hpp>

#include "service/VZCouponsItem.h"

std::shared_ptr<couponContentItem> couponContentItem::fromContent(const nlohmann::json& content) {
  auto page = kit::make<couponContentItem>();
  if (!content.is_object()) return page;
  const auto type = content.find("content_type");
  if (type == content.end() || !type->is_number_integer()) return page;
  const int64_t kind = type->get<int64_t>();
  // Type 1 reads "store_list" through listSection, type 2 reads "coupons_list" through listDeal;
  // any other type returns the page without coupons.
  if (kind != 1 && kind != 2) return page;
  // Stored before the list is looked up, so a page can have a type and still no coupons.
  page->content_type = kind;
  const char* key = kind == 1 ? "store_list" : "coupons_list";
  const auto list = content.find(key);
  if (list == content.end() || !list->is_array()) return page;
  for (const auto& element : *list) {
    if (!element.is_object()) continue;
    page->coupons.push_back(page->content_type == 1 ? VZCouponsItem::listSection(element)
                                                    : VZCouponsItem::listDeal(element));
  }
  return page;
}
