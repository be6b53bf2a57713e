#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lq/Model.h"

class VZShopProfileItem;
class consumeItem;

// The detail of a bought group-deal order ("api/get_one_order"), filled by name. Amounts are whole fen.
class myCouponsItem : public lq::Model {
 public:
  std::shared_ptr<VZShopProfileItem> store_info;
  std::vector<std::shared_ptr<consumeItem>> items_list;
  std::optional<int64_t> pay_price;     // paid for the whole order
  std::optional<int64_t> paying_price;  // still due
  std::optional<int64_t> order_price;   // the order total

  const lq::ModelSchema* schema() const override;
};
