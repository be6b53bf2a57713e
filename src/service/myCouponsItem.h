#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "lq/Model.h"

class VZShopProfileItem;
class consumeItem;
class listOrderItem;

// A group-deal order ("api/add_to_order", "api/get_one_order"), filled by name or by the pay
// service's conversion. Amounts are whole fen.
class myCouponsItem : public lq::Model {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;
  using Fen = std::optional<int64_t>;

  std::shared_ptr<VZShopProfileItem> store_info;
  std::vector<std::shared_ptr<consumeItem>> items_list;
  Text store_phone_first;
  Text store_phone_second;
  Fen pay_price;     // paid for the whole order
  Fen paying_price;  // still due
  Fen order_price;   // the order total
  Fen red_price;
  Fen save_pay;
  Text create_time;
  Text enable_pay_time;
  Number pay_status;
  Number order_status;
  Number items_status;
  Number total_items_num;
  std::shared_ptr<listOrderItem> extinfo;
  Number coupons_type;
  Text mobilephone;
  Number user_id;
  Text pay_party;
  Text order_title;
  Text order_id;
  Text order_image;
  std::shared_ptr<nlohmann::json> reds;        // the list as received
  std::shared_ptr<nlohmann::json> store_list;  // the list as received
  Text valid_period_begin;
  Text valid_period_end;

  const lq::ModelSchema* schema() const override;
};
