#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "lq/data/Model.h"

class VZShopProfileItem;
class consumeItem;
class listOrderItem;

// A group-deal order ("api/add_to_order", "api/get_one_order"), filled by name or by the pay
// service's conversion, which sets only the fields those answers carry (the rest stay empty).
// Amounts are whole fen.
class myCouponsItem : public lq::Model {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;
  using Fen = std::optional<int64_t>;

  std::vector<std::shared_ptr<consumeItem>> items_list;
  Text create_time;
  Number pay_status;
  std::shared_ptr<nlohmann::json> reds;        // the list as received
  std::shared_ptr<nlohmann::json> store_list;  // the list as received
  Fen order_price;
  Number total_items_num;
  Number total_sold_num;
  Fen red_price;
  Fen paying_price;
  Fen payed_price;
  Fen save_pay;
  std::shared_ptr<listOrderItem> extinfo;
  Number items_support_type;
  Text mobilephone;
  Number user_id;
  Text enable_pay_time;
  Text pay_party;
  Number items_status;
  Text order_title;
  Fen pay_price;
  Number order_status;
  Text order_id;
  Text order_image;
  Text valid_period_begin;
  Text valid_period_end;
  Fen refund_price;
  Text store_phone_first;
  Text store_phone_second;
  Number refund_instance_amount;
  Number used_instance_amount;
  Fen market_price;
  Fen real_price;
  Text available_period;
  Text update_time;
  Number buy_instance_amount;
  Number bound_id;
  Text coupons_name;
  Number coupons_id;
  Number coupons_status;
  Number coupons_type;
  Number item_root_id;
  Number item_root_type;
  Number item_status;
  Number store_id;
  Text coupons_cover;
  std::shared_ptr<VZShopProfileItem> store_info;

  const lq::ModelSchema* schema() const override;
};
