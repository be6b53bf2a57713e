/*
 * Maps a red packet's JSON to its record and shortens validity times for messages. Text fields go
 * through textOrNumber, so a number arrives as text; integer fields go through callbacks that
 * accept either form.
 */
#include "service/records/VZRedPacketItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "lq/data/ModelText.h"
#include "service/records/VZShopProfileItem.h"

namespace {

using R = VZRedPacketItem;
using json = nlohmann::json;

// An integer field that also takes a numeric text.
lq::PropertyBinding number(const std::string& name, R::Number R::*field) {
  return lq::property<R, std::shared_ptr<json>>(
      name, name, std::function<void(R&, std::shared_ptr<json>)>([field](R& r, std::shared_ptr<json> v) {
        // The field is assigned on both paths, so a missing or unreadable value clears what was
        // there before.
        r.*field = v ? lq::convert::integerOf(*v) : std::nullopt;
      }));
}

}  // namespace

const lq::ModelSchema* VZRedPacketItem::schema() const {
  static const auto s = lq::ModelSchema::make<R>({
      lq::textOrNumber("red_code", &R::red_code),
      lq::textOrNumber("red_value_type", &R::red_value_type),
      lq::property<R, std::shared_ptr<json>>(
          "red_type", "red_type", std::function<void(R&, std::shared_ptr<json>)>([](R& r, std::shared_ptr<json> v) {
            // `red_type` is a plain integer, so an unreadable value has to become some number: it
            // becomes 0, which counts as a shop packet because only 1 marks a platform one.
            r.red_type = v ? lq::convert::integerOf(*v).value_or(0) : 0;
          })),
      lq::textOrNumber("red_statement", &R::red_statement),
      lq::textOrNumber("red_store_id", &R::red_store_id),
      lq::textOrNumber("red_value", &R::red_value),
      lq::textOrNumber("red_name", &R::red_name),
      lq::textOrNumber("red_start", &R::red_start),
      lq::textOrNumber("create_time", &R::create_time),
      lq::textOrNumber("red_end", &R::red_end),
      lq::textOrNumber("red_total_num", &R::red_total_num),
      lq::textOrNumber("red_id", &R::red_id),
      lq::textOrNumber("red_root_id", &R::red_root_id),
      number("red_status", &R::red_status),
      lq::textOrNumber("display", &R::display),
      number("show_red", &R::show_red),
      lq::property("store_info", &R::store_info),
      lq::textOrNumber("red_min_order_val", &R::red_min_order_val),
      number("red_max_get_num", &R::red_max_get_num),
      lq::textOrNumber("red_channel", &R::red_channel),
      lq::textOrNumber("red_obtained_num", &R::red_obtained_num),
      lq::textOrNumber("red_cumu_value", &R::red_cumu_value),
      lq::textOrNumber("red_used_num", &R::red_used_num),
      lq::textOrNumber("red_remain_num", &R::red_remain_num),
      number("has_obtained", &R::has_obtained),
  });
  return &s;
}

std::string VZRedPacketItem::validityDateText(const nlohmann::json& value) {
  // A value with no text form ends as an empty string, which the length test then returns.
  std::string text = lq::convert::textOf(value).value_or("");
  // A bare date such as "2026-12-18" has 10 characters and leaves here with its hyphens.
  if (kit::text::length(text) <= 14) return text;
  // Converting has to come before the cut, since the shift to local time can move the day; if it
  // fails, the text is used as sent.
  text = VZStringUtil::convertToUserDefaultTime(text).value_or(text);
  // The first 10 characters of "2026-12-18 08:00:00" are its date, which the loop turns into
  // "2026.12.18".
  text = kit::text::prefix(text, 10);
  for (auto& c : text) {
    if (c == '-') c = '.';
  }
  return text;
}
