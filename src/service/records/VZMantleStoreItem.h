#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZMantleUserItem;

// A shop's extension inside the shop of a goods record: logo, booking hours, highlights, districts
// and counts. Every field is read from the JSON key of its own name.
class StoreExtInfo : public VZModelItem {
 public:
  std::optional<int64_t> coupons_count;
  std::optional<std::string> store_description;
  std::shared_ptr<nlohmann::json> env_images;  // as sent
  std::optional<std::string> logo;             // the logo's image id
  std::optional<int64_t> map_vendor;
  std::shared_ptr<nlohmann::json> phone_list;  // as sent
  std::optional<int64_t> subscribe_count;
  // Times of day: the booking hours at the shop and at home.
  std::optional<std::string> subscribe_endtime;
  std::optional<std::string> subscribe_endtime_home;
  std::optional<std::string> subscribe_starttime;
  std::optional<std::string> subscribe_starttime_home;
  std::vector<std::string> c_services;               // the highlighted services
  std::vector<std::string> store_business_district;  // the districts served

  const lq::ModelSchema* schema() const override;
};

// The shop nested in a goods record ("store_info"), with its own fields and kinds: it is never
// converted into a VZShopProfileItem or back. Every field is read from the JSON key of its own name.
class VZMantleStoreItem : public VZModelItem {
 public:
  std::shared_ptr<StoreExtInfo> extinfo;
  std::optional<int64_t> store_id;
  std::optional<int64_t> is_coupons;
  std::optional<int64_t> is_red;
  int64_t is_subscribe = 0;  // 1 at the shop, 2 at home, 3 both, else not open for booking; null gives 0
  std::optional<int64_t> place_id;
  std::optional<int64_t> post_image_id1;
  std::optional<int64_t> post_image_id2;
  std::optional<std::string> store_address;
  std::optional<std::string> store_area;
  std::optional<int64_t> store_audit;
  std::optional<std::string> store_city;
  std::optional<std::string> store_geoID;
  std::optional<std::string> store_image_file_id;
  std::optional<std::string> store_image_meta_id;
  std::optional<double> store_latitude;   // millionths of a degree, as sent
  std::optional<double> store_longitude;  // likewise
  std::optional<std::string> store_name;
  std::optional<int64_t> store_owner_id;
  std::optional<std::string> store_phone_first;
  std::optional<std::string> store_phone_second;
  std::optional<int64_t> store_status;
  std::optional<int64_t> store_type;  // 1 a virtual shop, else a shop with premises
  std::optional<int64_t> store_verify;
  std::shared_ptr<VZMantleUserItem> store_owner_info;
  std::optional<int64_t> is_common_store;

  const lq::ModelSchema* schema() const override;
};
