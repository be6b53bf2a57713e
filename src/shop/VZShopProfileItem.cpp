/*
 * Turns one JSON record into a shop, key by key, through two small readers, one for integers and
 * one for text. An absent key leaves its property empty, so a partial record gives a partial shop,
 * and a value that is no object gives a blank one.
 */
#include "shop/VZShopProfileItem.h"

#include <nlohmann/json.hpp>

#include "lq/Convert.h"

using json = nlohmann::json;

std::shared_ptr<VZShopProfileItem> VZShopProfileItem::withDictionary(const json& record, const char* idKey) {
  auto shop = kit::make<VZShopProfileItem>();
  if (!record.is_object()) return shop;
  auto number = [&](const char* key) -> std::optional<int64_t> {
    // The contains test must come first: operator[] on a const json with an absent key is
    // undefined behaviour.
    return record.contains(key) ? lq::convert::integerOf(record[key]) : std::nullopt;
  };
  auto text = [&](const char* key) -> std::optional<std::string> {
    return record.contains(key) && !record[key].is_null() ? lq::convert::textOf(record[key]) : std::nullopt;
  };
  shop->store_id = number(idKey);
  // A record without a readable `idKey` can still supply its id under "store_id".
  if (!shop->store_id) shop->store_id = number("store_id");
  shop->is_coupons = number("is_coupons");
  shop->is_red = number("is_red");
  shop->is_subscribe = number("is_subscribe");
  shop->store_verify = number("store_verify");
  shop->store_type = number("store_type");
  shop->post_image_id1 = text("post_image_id1");
  shop->post_image_id2 = text("post_image_id2");
  shop->store_address = text("store_address");
  shop->store_area = text("store_area");
  shop->store_city = text("store_city");
  shop->store_latitude = text("store_latitude");
  shop->store_longitude = text("store_longitude");
  shop->store_name = text("store_name");
  shop->store_phone_first = text("store_phone_first");
  shop->store_phone_second = text("store_phone_second");
  shop->store_logo = text("store_logo");
  shop->post_num = number("post_num");
  shop->order_num = number("order_num");
  if (record.contains("distance")) {
    const json& d = record["distance"];
    if (d.is_number())
      shop->distance = d.get<double>();
    else if (auto t = lq::convert::textOf(d)) {
      char* end = nullptr;
      // strtod reads the leading number: "350.5m" gives 350.5, while for "near" `end` stays at the
      // start and distance remains empty instead of 0.
      const double v = std::strtod(t->c_str(), &end);
      if (end && end != t->c_str()) shop->distance = v;
    }
  }
  return shop;
}
