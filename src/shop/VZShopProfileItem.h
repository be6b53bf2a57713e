#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/core/Make.h"

// A shop as the lists and pages show it.
class VZShopProfileItem : public kit::Object {
 public:
  std::optional<int64_t> store_id;
  std::optional<int64_t> is_coupons, is_red, is_subscribe, store_verify, store_type;
  std::optional<std::string> post_image_id1, post_image_id2, store_address, store_area, store_city, store_latitude,
      store_longitude, store_name, store_phone_first, store_phone_second, store_logo;
  // What a shop row shows besides: the counts of posts and bookings, and the distance in metres
  // that the service measured.
  std::optional<int64_t> post_num, order_num;
  std::optional<double> distance;
  // What the follow list's shop rows carry besides.
  std::optional<int64_t> like_num, place_id, subscribe_count, store_audit, store_Iscoupons, store_Issubscribe, star_ac;

  // A shop from a record keyed by these property names; the id comes from `idKey` ("id" in the
  // service's shop lists). Members of the wrong type are left out.
  static std::shared_ptr<VZShopProfileItem> withDictionary(const nlohmann::json& record,
                                                           const char* idKey = "store_id");
  // The id as the pages compare it: its decimal text (empty without one).
  std::string storeIdText() const { return store_id ? std::to_string(*store_id) : std::string(); }
};
