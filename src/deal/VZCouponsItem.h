#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/core/Make.h"

// A group deal. The deals area completes it; prices are whole fen.
class VZCouponsItem : public kit::Object {
 public:
  std::optional<int64_t> bound_id;
  std::optional<int64_t> market_price;
  std::optional<int64_t> buy_instance_amount;
  std::optional<std::string> available_period;
  std::optional<int64_t> coupons_id;
  std::optional<std::string> coupons_name;
  std::optional<int64_t> real_price;
  std::optional<std::string> valid_period_begin;
  std::optional<int64_t> coupons_status;
  std::optional<std::string> valid_period_end;
  std::optional<int64_t> festival_available;
  std::optional<int64_t> coupons_type;
  std::optional<int64_t> coupons_stock;
  std::optional<int64_t> buy_num_limit;
  std::optional<int64_t> support_red_packet;
  std::optional<std::string> coupons_cover;
  std::optional<std::string> des;
  std::optional<int64_t> operator_id;
  std::optional<std::string> remark;
  std::optional<std::string> use_rule;
};
