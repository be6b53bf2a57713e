#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/VZModelItem.h"

// The details of a booking ("mapi/get_subscribe_info"): the order to pay, the goods, the price and
// the red-packet saving (whole fen) and the seconds left to pay.
class VZSubscribeDetailItem : public VZModelItem {
 public:
  std::optional<std::string> order_id;
  std::optional<std::string> goods_title;
  std::optional<int64_t> goods_price;
  std::optional<int64_t> save_pay;
  int64_t last_pay_time = 0;

  const lq::ModelSchema* schema() const override;
};
