/*
 * Fills a red packet from JSON by field name and formats its validity dates. The schema binds
 * names to members through two helpers that accept either texts or numbers, since a value may
 * arrive in both forms. Conversion failures end as empty optionals, except for red_type, which has
 * a plain default.
 */
#include "promo/VZRedPacketItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "service/VZShopProfileItem.h"

namespace {

using R = VZRedPacketItem;
using json = nlohmann::json;

// A text field that also takes a number, as its decimal text.
lq::PropertyBinding text(const std::string& name, R::Text R::*field) {
  // Takes the raw JSON so that the number 5 and the text "5" both end up as "5". A null pointer
  // clears the field.
  return lq::property<R, std::shared_ptr<json>>(
      name, name, std::function<void(R&, std::shared_ptr<json>)>([field](R& r, std::shared_ptr<json> v) {
        r.*field = v ? lq::convert::textOf(*v) : std::nullopt;
      }));
}

// An integer field that also takes a numeric text.
lq::PropertyBinding number(const std::string& name, R::Number R::*field) {
  // The counterpart for integers: the text "3" is stored as 3, and a value that is no integer
  // leaves the field empty.
  return lq::property<R, std::shared_ptr<json>>(
      name, name, std::function<void(R&, std::shared_ptr<json>)>([field](R& r, std::shared_ptr<json> v) {
        r.*field = v ? lq::convert::integerOf(*v) : std::nullopt;
      }));
}

}  // namespace

const lq::ModelSchema* VZRedPacketItem::schema() const {
  // Built on the first call and shared by all packets; being static, it outlives the callers that
  // hold the returned pointer.
  static const auto s = lq::ModelSchema::make<R>({
      text("red_code", &R::red_code),
      text("red_value_type", &R::red_value_type),
      lq::property<R, std::shared_ptr<json>>(
          "red_type", "red_type", std::function<void(R&, std::shared_ptr<json>)>([](R& r, std::shared_ptr<json> v) {
            // red_type is a plain integer, so a missing or unreadable value becomes 0, the shop
            // kind.
            r.red_type = v ? lq::convert::integerOf(*v).value_or(0) : 0;
          })),
      text("red_statement", &R::red_statement),
      text("red_store_id", &R::red_store_id),
      text("red_value", &R::red_value),
      text("red_name", &R::red_name),
      text("red_start", &R::red_start),
      text("create_time", &R::create_time),
      text("red_end", &R::red_end),
      text("red_total_num", &R::red_total_num),
      text("red_id", &R::red_id),
      text("red_root_id", &R::red_root_id),
      number("red_status", &R::red_status),
      text("display", &R::display),
      number("show_red", &R::show_red),
      lq::property("store_info", &R::store_info),
      text("red_min_order_val", &R::red_min_order_val),
      number("red_max_get_num", &R::red_max_get_num),
      text("red_channel", &R::red_channel),
      text("red_obtained_num", &R::red_obtained_num),
      text("red_cumu_value", &R::red_cumu_value),
      text("red_used_num", &R::red_used_num),
      text("red_remain_num", &R::red_remain_num),
      number("has_obtained", &R::has_obtained),
  });
  return &s;
}

std::string VZRedPacketItem::validityDateText(const nlohmann::json& value) {
  std::string text = lq::convert::textOf(value).value_or("");
  // Short texts, such as a bare "2026-12-18" with 10 characters, are returned untouched, dashes
  // included.
  if (kit::text::length(text) <= 14) return text;
  // Conversion must come before the cut, because the shift to local time can change the day. If it
  // fails, the text as sent is cut instead.
  text = VZStringUtil::convertToUserDefaultTime(text).value_or(text);
  // "2026-12-18 08:00:00" is cut to "2026-12-18" here, and the loop below turns it into
  // "2026.12.18".
  text = kit::text::prefix(text, 10);
  for (auto& c : text) {
    if (c == '-') c = '.';
  }
  return text;
}
