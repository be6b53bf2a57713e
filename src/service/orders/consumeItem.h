#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lq/data/Model.h"

// One consumption code of a bought group deal, filled by name.
class consumeItem : public lq::Model {
 public:
  std::optional<std::string> consume_secret;  // the code shown at the shop, as sent (a number as its digits)
  std::optional<int64_t> item_status;         // 0 ordered, 1 not used, 2 used, 4 refund under way, 8 refunded
  std::optional<int64_t> item_id;
  std::optional<std::string> item_type;
  std::optional<std::string> item_root_id;
  std::optional<int64_t> item_time_end;
  std::optional<std::string> instance_status;

  // The name of a code's state as the code lists show it: 0 "已下单", 1 "未消费", 2 "已消费",
  // 4 "退款中", 8 "已退款"; "" for another state.
  static std::string statusText(int64_t status);

  const lq::ModelSchema* schema() const override;
};
