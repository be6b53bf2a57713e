#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "lq/data/Model.h"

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

  // The deal's row height in the group-deal list: its name (cut to 72 characters, 54 when compact)
  // measured at the width 195 in 4 lines of size 14 (3 of size 12 when compact); never below 102.
  double getRowHeight(bool compact) const;

  // The deal and snapshot pages read the cover, remark and rules of the extra information and the
  // record's "id" as the deal's own fields.
  void adoptDetail();

  // The fill paths of the services. Each key-by-key filler copies only the keys present; a JSON
  // null leaves its property empty.
  // A deal of the flat group-deal list (filled by name, with the copies of "id", "store" and "extinfo").
  static std::shared_ptr<VZCouponsItem> listDeal(const nlohmann::json& entry);
  // A shop section of the list grouped by shop: the shop and its deals (compact row heights).
  static std::shared_ptr<VZCouponsItem> listSection(const nlohmann::json& shopEntry);
  // The same for each dictionary of a list (other elements are skipped).
  static std::vector<std::shared_ptr<VZCouponsItem>> listSections(const nlohmann::json& shops);
  static std::vector<std::shared_ptr<VZCouponsItem>> listDeals(const nlohmann::json& deals);
  // A shop's deals ("store_info" and "coupons_list" of the content), sharing one shop record.
  static std::vector<std::shared_ptr<VZCouponsItem>> storeDeals(const nlohmann::json& content);
  // An order of the user's order lists, filled by name, with its order fields copied into the deal's.
  static std::shared_ptr<VZCouponsItem> orderRecord(const nlohmann::json& entry);
  // A section of the user's voucher codes: the shop name, the deal name and its codes, each text
  // as "%@" prints it ("(null)" for a missing key, "<null>" for a JSON null).
  static std::shared_ptr<VZCouponsItem> codesSection(const nlohmann::json& entry);

  const lq::ModelSchema* schema() const override;
};
