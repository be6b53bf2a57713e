/*
 * Maps the summary of a group-deal order onto a record by key name. Each key equals its field's
 * name, so renaming a field also changes the key that is read. All the fields are optional, which
 * keeps an absent value distinct from zero or an empty text.
 */
#include "service/orders/listOrderItem.h"

#include "foundation/values/VZMoneyProperty.h"

const lq::ModelSchema* listOrderItem::schema() const {
  using M = listOrderItem;
  // Only `order_price` and `pay_price` are money; `total_items_num` and the status, type and id
  // numbers must stay on the plain mapping.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("create_time", &M::create_time),
      lq::property("enable_pay_time", &M::enable_pay_time),
      lq::property("items_status", &M::items_status),
      lq::property("order_id", &M::order_id),
      vzmoney::property("order_price", &M::order_price),
      lq::property("order_status", &M::order_status),
      lq::property("order_title", &M::order_title),
      vzmoney::property("pay_price", &M::pay_price),
      lq::property("pay_status", &M::pay_status),
      lq::property("total_items_num", &M::total_items_num),
      lq::property("user_id", &M::user_id),
      lq::property("valid_period_begin", &M::valid_period_begin),
      lq::property("valid_period_end", &M::valid_period_end),
      lq::property("item_root_id", &M::item_root_id),
      lq::property("item_root_type", &M::item_root_type),
      lq::property("items_support_type", &M::items_support_type),
      lq::property("order_image", &M::order_image),
      lq::property("coupons_cover", &M::coupons_cover),
      lq::property("des", &M::des),
      lq::property("use_rule", &M::use_rule),
  });
  return &s;
}
