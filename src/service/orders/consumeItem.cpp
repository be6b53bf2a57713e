#include "service/orders/consumeItem.h"

#include "lq/data/ModelText.h"

const lq::ModelSchema* consumeItem::schema() const {
  using C = consumeItem;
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
