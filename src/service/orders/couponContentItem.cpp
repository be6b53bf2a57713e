/*
 * Builds one page of a group-deal list, choosing the key and the reader by the page's kind.
 */
#include "service/orders/couponContentItem.h"

#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/orders/VZCouponsItem.h"

std::shared_ptr<couponContentItem> couponContentItem::fromContent(const nlohmann::json& content) {
  auto page = kit::make<couponContentItem>();
  const auto kind = lq::convert::integerOf(vzanswer::member(content, "content_type"));
  if (kind == 1) {
    page->coupons = VZCouponsItem::listSections(vzanswer::member(content, "store_list"));
  } else if (kind == 2) {
    page->coupons = VZCouponsItem::listDeals(vzanswer::member(content, "coupons_list"));
  } else {
    // Also reached when the kind is missing. `content_type` stays empty here, so a page sent as
    // type 3 does not report 3.
    return page;
  }
  page->content_type = kind;
  return page;
}
