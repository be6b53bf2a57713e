#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lq/data/Model.h"

// The summary of a group-deal order (its "extinfo"): title, validity, the deal it comes from and
// its picture. The order's conversion fills only those; the other fields are declared for readers
// that fill the record by name and stay empty otherwise. Amounts are whole fen.
class listOrderItem : public lq::Model {
 public:
  std::optional<std::string> create_time;
  std::optional<std::string> enable_pay_time;
  std::optional<int64_t> items_status;
  std::optional<std::string> order_id;
  std::optional<int64_t> order_price;
  std::optional<int64_t> order_status;
  std::optional<std::string> order_title;
  std::optional<int64_t> pay_price;
  std::optional<int64_t> pay_status;
  std::optional<int64_t> total_items_num;
  std::optional<int64_t> user_id;
  std::optional<std::string> valid_period_begin;
  std::optional<std::string> valid_period_end;
  std::optional<int64_t> item_root_id;
  std::optional<int64_t> item_root_type;
  std::optional<int64_t> items_support_type;
  std::optional<std::string> order_image;
  std::optional<std::string> coupons_cover;
  std::optional<std::string> des;
  std::optional<std::string> use_rule;

  const lq::ModelSchema* schema() const override;
};
