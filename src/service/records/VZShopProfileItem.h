#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/stores/Archiver.h"
#include "service/records/VZModelItem.h"

class VZImageItem;
class VZUserInfoItem;

// A shop as every list and page passes it around. Each field is read from the JSON key of its own
// name, but `ownerItem`, which reads "store_owner_info" as `store_owner_info` does: the mapper
// fills both, filling by name only `store_owner_info`, the shop service's converters only
// `ownerItem`. Flags count as set only at 1 (`is_followed` at 2). The archive keeps every field
// but `store_Issubscribe`, `store_owner_info` and `star_ac`.
class VZShopProfileItem : public VZModelItem, public kit::Archivable {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;
  using Coordinate = std::optional<double>;  // degrees, or millionths of a degree as some answers send

  Number fans_num;
  Number is_followed;
  Number store_image_file_id;
  Number store_status;
  Coordinate store_longitude;
  Number place_id;
  Number store_owner_id;
  Text create_time;
  Number store_audit;
  Text store_area;  // parts joined by "-"
  Text store_name;
  Text store_phone_first;
  Text store_city;
  Coordinate store_latitude;
  Text store_phone_second;
  Text store_address;
  Number store_id;
  std::shared_ptr<VZUserInfoItem> ownerItem;
  Number create_user_id;
  Text update_time;
  Number update_user_id;
  Text store_image_id;
  Text distance;  // metres from the user as the service measured them, a decimal text
  Text post_image_id1;
  Text post_image_id2;
  Number post_num;
  Number like_num;
  Number pic_num;
  std::vector<std::shared_ptr<VZImageItem>> pics;  // the environment photos
  Number goods_num;
  Number is_coupons;
  Number is_red;
  Number is_subscribe;
  Number manicurists_num;
  Number posts_num;
  Number store_verify;
  Number store_Iscoupons;
  Number store_Issubscribe;  // 1 at the shop, 2 at home, 3 both
  Number store_license_image_meta_id;
  Number store_image_meta_id;
  Number subscribe_count;
  Text store_logo;  // the logo's image id
  std::shared_ptr<VZUserInfoItem> store_owner_info;
  Text subscribe_starttime;
  Text subscribe_endtime;
  Number store_type;  // 1 a virtual shop; 0, none or any other value a shop with premises
  Number star_ac;

  // The id as the pages compare it: its decimal text (empty without one).
  std::string storeIdText() const { return store_id ? std::to_string(*store_id) : std::string(); }
  // A new shop with the same values in every field (nested records shared, as a copy shares them).
  std::shared_ptr<VZShopProfileItem> copy() const;

  const lq::ModelSchema* schema() const override;
  void encodeWithCoder(nlohmann::json& coder) const override;
  void initWithCoder(const nlohmann::json& coder) override;
};
