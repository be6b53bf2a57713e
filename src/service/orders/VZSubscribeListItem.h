#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

class AffirExtinfo;
class VZGoodsInfoItem;
class VZMantleStoreItem;

// A goods's booking configuration ("store_subscribe_conf"): where it can be booked, read from
// "is_subscribe" (0 nowhere, 1 at the shop, 2 at home, 3 both; null gives 0).
class store_subscribe_conf : public VZModelItem {
 public:
  int64_t subcribe_status = 0;

  const lq::ModelSchema* schema() const override;
};

// A goods: a bookable nail service of a shop, as every screen that shows, books, pays, shares or
// indexes one passes it around. Fields are read from the JSON key of their own name but three:
// "id" fills `goods_id`, "is_subscribe" `subcribe_status` and "title" `goods_title` (the keys
// "goods_id" and "goods_title" are not read). `affirExtinfo` and `distance` never come from JSON.
// Prices are whole fen.
class VZSubscribeListItem : public VZModelItem {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;
  using Fen = std::optional<int64_t>;

  int64_t category = 0;
  Number cost_time;
  Number cost_time_hour;
  Number cost_time_minute;
  Text create_time;
  Fen discount_price;  // the price paid
  Number goods_red_status;
  Number goods_id;
  int64_t subcribe_status = 0;  // 0 nowhere, 1 at the shop, 2 at home, 3 both
  Number keep_time;             // days the nails last
  Fen original_price;
  Number sales_num;
  Fen service_charge;
  bool status = false;  // on sale
  Text store_address;
  Text store_area;
  Text store_geoID;
  Number store_id;
  std::optional<double> store_latitude;
  std::optional<double> store_longitude;
  Text store_name;
  Number store_owner_id;
  Text store_phone_first;
  Text store_phone_second;
  Text store_pos;
  Text subscribe_endtime;
  Text subscribe_endtime_home;
  Text subscribe_starttime;
  Text subscribe_starttime_home;
  Text goods_title;
  Text user_image;
  Text user_nick;
  std::shared_ptr<VZGoodsInfoItem> goods_info;
  std::shared_ptr<VZMantleStoreItem> store_info;
  std::shared_ptr<AffirExtinfo> affirExtinfo;  // the booking form order placement attaches
  Text distance;                               // the distance text the goods search sets
  std::shared_ptr<::store_subscribe_conf> store_subscribe_conf;
  Text starstore_flag;  // "1" shows the activity badge

  const lq::ModelSchema* schema() const override;
};
