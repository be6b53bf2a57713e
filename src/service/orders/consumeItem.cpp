/*
 * Maps one consumption code of a group deal from JSON and names its state for display.
 */
#include "service/orders/consumeItem.h"

#include "lq/data/ModelText.h"

// States are matched exactly, not as combined bits: 4 gives "退款中", but 3 gives "". `item_status`
// is optional, so the caller must decide what an empty one means before calling.
std::string consumeItem::statusText(int64_t status) {
  switch (status) {
    case 0:
      return "已下单";
    case 1:
      return "未消费";
    case 2:
      return "已消费";
    case 4:
      return "退款中";
    case 8:
      return "已退款";
    default:
      return "";
  }
}

const lq::ModelSchema* consumeItem::schema() const {
  using C = consumeItem;
  // The code may arrive as text or as a number, hence textOrNumber for that row only.
  static const auto s = lq::ModelSchema::make<C>({
      lq::textOrNumber("consume_secret", &C::consume_secret),
      lq::property("item_status", &C::item_status),
      lq::property("item_id", &C::item_id),
      lq::property("item_type", &C::item_type),
      lq::property("item_root_id", &C::item_root_id),
      lq::property("item_time_end", &C::item_time_end),
      lq::property("instance_status", &C::instance_status),
  });
  return &s;
}
