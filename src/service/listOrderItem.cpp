/*
 * Ties the JSON keys of a group-deal order's summary to members of the same names. The validity
 * dates are kept as text, without parsing.
 */
#include "service/listOrderItem.h"

const lq::ModelSchema* listOrderItem::schema() const {
  using M = listOrderItem;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("order_title", &M::order_title),
      lq::property("valid_period_begin", &M::valid_period_begin),
      lq::property("valid_period_end", &M::valid_period_end),
      lq::property("item_root_id", &M::item_root_id),
      lq::property("item_root_type", &M::item_root_type),
      lq::property("order_image", &M::order_image),
  });
  return &s;
}
