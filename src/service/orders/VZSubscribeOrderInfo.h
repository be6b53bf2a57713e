#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZGoodsInfoItem;
class VZMantleImageItem;
class VZSubscribeOrderPayInfo;

// The booker, the person served (when the booking is made for another), the service address and
// the remarks of a booking order. Every field is read from the JSON key of its own name.
class VZSubscribeOrderExtInfo : public VZModelItem {
 public:
  using Text = std::optional<std::string>;

  Text manicurist_name;
  Text guest_mobilephone;
  Text guest_username;
  Text mobile_phone;
  Text username;
  Text parent_order_id;
  Text subscribe_address;
  Text subscribe_time;
  Text user_description;

  const lq::ModelSchema* schema() const override;
};

// One booking order of the user's booking list: the goods, the shop, the booked time, the consume
// code and the order's pay information. "id" fills `subscribe_id`; every other field is read from
// the JSON key of its own name. Amounts are whole fen. A present value of the wrong type (a text
// where a number is declared), here or in "order_info" or "extinfo", makes no record.
class VZSubscribeOrderInfo : public VZModelItem {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;
  using Fen = std::optional<int64_t>;

  std::shared_ptr<VZSubscribeOrderPayInfo> order_info;
  Text consume_secret;
  std::optional<double> cost_time;
  Number cost_time_hour;
  Number cost_time_minute;
  Text create_time;
  Text goods_description;
  Text goods_id;
  Fen goods_original_price;
  Fen goods_price;
  bool goods_red_status = false;
  std::shared_ptr<nlohmann::json> goods_sort_list;  // elements as the answer gives them
  Text goods_title;
  int64_t refund_status = 0;
  Fen service_charge;
  Text store_address;
  Number store_id;
  std::optional<double> store_latitude;
  std::optional<double> store_longitude;
  Text store_name;
  Text store_logo;
  Text store_phone_first;
  Text store_phone_second;
  Text subscribe_time;
  Text user_id;
  std::shared_ptr<VZSubscribeOrderExtInfo> extinfo;
  std::vector<std::shared_ptr<VZMantleImageItem>> goods_image_list_with_meta;
  Number subscribe_id;
  std::shared_ptr<VZGoodsInfoItem> goods_info;
  std::vector<std::shared_ptr<VZMantleImageItem>> image_info_list;
  Number is_subscribe;
  Number keep_time;
  Fen original_price;
  Fen discount_price;
  Number sales_num;
  Number status;
  Number order_id;
  Number mode;
  Number manicurist_id;
  int64_t store_type = 0;

  // The record of one list element; nothing for anything else or a value of the wrong type.
  static std::shared_ptr<VZSubscribeOrderInfo> fromJSON(const nlohmann::json& object);

  const lq::ModelSchema* schema() const override;
};
