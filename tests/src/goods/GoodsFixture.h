/*
 * Builds the service's JSON answer for one goods and turns it into the model the screens use.
 * goodsAnswer() gives the bare content, which a test may alter before answer() wraps it for the
 * loopback service or goodsItem() maps it without any request. districts() supplies numbered
 * business districts, so that a test can choose how many a shop has.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "lq/data/Model.h"
#include "service/orders/VZSubscribeListItem.h"

namespace goodstest {

using nlohmann::json;

// GoodsListFixture.h defines the same inline function in the same namespace. The two bodies must
// stay alike, and a source file can include just one of the two headers.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// Numbering starts at 1, so districts(2) gives 商圈1 and 商圈2; 0 gives an empty array, not null.
inline json districts(size_t n) {
  json out = json::array();
  for (size_t i = 0; i < n; ++i) out.push_back("商圈" + std::to_string(i + 1));
  return out;
}

// A goods of shop 77 as "mapi/get_goods_info" answers it: two pictures, two tags, served at the
// shop and at home, with a highlight and two districts; the shop's owner is user 900.
inline json goodsAnswer(int64_t isSubscribe = 3, int64_t id = 5) {
  // The drawn page test reads these values back in formatted form: the price "88" as ￥88.00,
  // cost_min 60 as 60分钟. The second picture has no width or height.
  return {
      {"id", id},
      {"title", "法式渐变"},
      {"discount_price", "88"},
      {"original_price", "132.5"},
      {"status", 1},
      {"keep_time", 14},
      {"sales_num", 36},
      {"store_id", 77},
      {"goods_info",
       {{"description", "温柔的法式渐变，适合通勤"},
        {"cost_min", 60},
        {"sort_list", {"法式", "通勤"}},
        {"image_list", {"p1", "p2"}},
        {"image_info_list", {{{"imageid", "p1"}, {"width", 600}, {"height", 600}}, {{"imageid", "p2"}}}}}},
      {"store_info",
       {{"store_id", 77},
        {"is_subscribe", isSubscribe},
        {"store_name", "甲漆坊天河店"},
        {"store_address", "广州市天河路1号"},
        {"store_latitude", 23130000},
        {"store_longitude", 113320000},
        {"store_phone_first", "020-12345678"},
        {"store_verify", 1},
        {"store_owner_info", {{"user_id", 900}, {"user_nick", "店长小鹿"}}},
        {"extinfo", {{"logo", "logo77"}, {"c_services", {"上门服务"}}, {"store_business_district", districts(2)}}}}}};
}

inline std::shared_ptr<VZSubscribeListItem> goodsItem(const json& j = goodsAnswer()) {
  return lq::modelOfClass<VZSubscribeListItem>(j);
}

}  // namespace goodstest
