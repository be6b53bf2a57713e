#pragma once

#include <cstdint>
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
};
