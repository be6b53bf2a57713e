#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lq/Model.h"

class VZShopProfileItem;

// The extra information of a group deal ("extinfo"), filled by name.
class extinfo : public lq::Model {
 public:
  std::optional<std::string> remark;
  std::optional<std::string> coupons_cover;
  std::optional<std::string> des;
  std::optional<std::string> use_rule;
  std::optional<std::string> operator_id;
  std::optional<std::string> reject_reason;

  const lq::ModelSchema* schema() const override;
};

// A group deal, an order of one, or a section of a list grouped by shop. Filled by name (each JSON
// key fills the property of its own name) or key by key by its services. Amounts are whole fen.
class VZCouponsItem : public lq::Model {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;
  using Fen = std::optional<int64_t>;

  // The deal and its texts.
  Number coupons_id;
  Number id;  // the JSON "id" of a record filled by name
  Text coupons_name;
  Text coupons_cover;
  Text des;
  Text remark;
  Text use_rule;
  Number operator_id;
  Text reject_reason;
  std::shared_ptr<::extinfo> extinfo;
  Number coupons_type;
  Number coupons_status;  // 4 on sale, 6 sold out, 8 expired, else off sale
  Number bound_id;
  Text create_time;
  Text update_time;
  // The shop.
  std::shared_ptr<VZShopProfileItem> store_info;
  Number store_id;
  Text store_phone_first;
  Text store_phone_second;
  std::vector<std::string> store_list;  // the shop ids of an order
  // Prices.
  Fen real_price;
  Fen market_price;
  Number coupons_evaluate_num;
  // Stock and limits.
  Number coupons_stock;
  Number buy_num_limit;
  Number buy_instance_amount;
  Number used_instance_amount;
  Text refund_instance_amount;
  Number support_red_packet;
  // Validity and times.
  Text valid_period_begin;
  Text valid_period_end;
  Text available_period;
  Number festival_available;
  Text enable_pay_time;
  // Orders.
  Text order_id;
  Text order_title;
  Text order_image;
  Fen order_price;
  Fen payed_price;
  Fen paying_price;
  Fen save_pay;
  Fen red_price;
  Fen pay_price;
  Number total_items_num;
  Number total_sold_num;
  Number items_support_type;
  Number mix_status;
  Number pay_status;
  Number evaluation;
  Number order_status;
  Number items_status;
  Number item_status;
  Number item_root_id;
  Number item_root_type;
  Number user_id;
  Fen child_order_price;
  Number child_order_id;
  Number subscribe_id;
  Number subscribe_status;
  Number pay_party;
  Number mode;
  Fen service_charge;
  Fen total_price;
  Fen total_pay;
  Fen first_pay;
  Fen first_price;
  Fen second_pay;
  Fen second_price;
  Text subscribe_time;
  // List bookkeeping.
  double rowHeight = 0;
  std::vector<std::shared_ptr<kit::Object>> coupons_list;  // a section's deals or codes; filled by hand
  bool isShowAll = false;
  Number content_type;

  const lq::ModelSchema* schema() const override;
};
