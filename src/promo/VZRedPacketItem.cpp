#include "promo/VZRedPacketItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"

const lq::ModelSchema* VZRedPacketItem::schema() const {
  using R = VZRedPacketItem;
  static const auto s = lq::ModelSchema::make<R>({
      lq::property("red_id", &R::red_id),
      lq::property("red_remain_num", &R::red_remain_num),
      lq::property("red_value", &R::red_value),
      lq::property("red_min_order_val", &R::red_min_order_val),
      lq::property("red_start_time", &R::red_start_time),
      lq::property("red_end_time", &R::red_end_time),
      lq::property("store_id", &R::store_id),
      lq::property("red_type", &R::red_type),
      lq::property("red_code", &R::red_code),
  });
  return &s;
}

std::string VZRedPacketItem::validityDateText(const nlohmann::json& value) {
  std::string text = lq::convert::textOf(value).value_or("");
  if (kit::text::length(text) <= 14) return text;
  text = VZStringUtil::convertToUserDefaultTime(text).value_or(text);
  text = kit::text::prefix(text, 10);
  for (auto& c : text) {
    if (c == '-') c = '.';
  }
  return text;
}
