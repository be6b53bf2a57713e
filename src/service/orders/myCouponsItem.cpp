/*
 * Maps a bought group-deal order from JSON onto one flat record that mixes order, payment, refund
 * and deal values. The schema table is the only logic: each key equals its field's name, and
 * amounts of money are kept apart from plain values by the mapping used. The includes bring in the
 * record types for the consumption codes, the order summary and the shop, which this order carries
 * nested.
 */
#include "service/orders/myCouponsItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "service/orders/consumeItem.h"
#include "service/orders/listOrderItem.h"
#include "service/records/VZShopProfileItem.h"

const lq::ModelSchema* myCouponsItem::schema() const {
  using C = myCouponsItem;
  // Nine rows hold money and use vzmoney::property, from `order_price` to `real_price`. The rows
  // ending in `_instance_amount` count bought, used and refunded pieces, so they use the plain
  // mapping in spite of their names. `item_status` and `items_status` are separate keys and must
  // not be merged. Apart from `des` and `use_rule`, the keys of listOrderItem are read at this
  // level too, so a value such as `order_title` can be present here, in the summary, in both or in
  // neither.
  static const auto s = lq::ModelSchema::make<C>({
      lq::property("items_list", &C::items_list),
      lq::property("create_time", &C::create_time),
      lq::property("pay_status", &C::pay_status),
      lq::property("reds", &C::reds),
      lq::property("store_list", &C::store_list),
      vzmoney::property("order_price", &C::order_price),
      lq::property("total_items_num", &C::total_items_num),
      lq::property("total_sold_num", &C::total_sold_num),
      vzmoney::property("red_price", &C::red_price),
      vzmoney::property("paying_price", &C::paying_price),
      vzmoney::property("payed_price", &C::payed_price),
      vzmoney::property("save_pay", &C::save_pay),
      lq::property("extinfo", &C::extinfo),
      lq::property("items_support_type", &C::items_support_type),
      lq::property("mobilephone", &C::mobilephone),
      lq::property("user_id", &C::user_id),
      lq::property("enable_pay_time", &C::enable_pay_time),
      lq::property("pay_party", &C::pay_party),
      lq::property("items_status", &C::items_status),
      lq::property("order_title", &C::order_title),
      vzmoney::property("pay_price", &C::pay_price),
      lq::property("order_status", &C::order_status),
      lq::property("order_id", &C::order_id),
      lq::property("order_image", &C::order_image),
      lq::property("valid_period_begin", &C::valid_period_begin),
      lq::property("valid_period_end", &C::valid_period_end),
      vzmoney::property("refund_price", &C::refund_price),
      lq::property("store_phone_first", &C::store_phone_first),
      lq::property("store_phone_second", &C::store_phone_second),
      lq::property("refund_instance_amount", &C::refund_instance_amount),
      lq::property("used_instance_amount", &C::used_instance_amount),
      vzmoney::property("market_price", &C::market_price),
      vzmoney::property("real_price", &C::real_price),
      lq::property("available_period", &C::available_period),
      lq::property("update_time", &C::update_time),
      lq::property("buy_instance_amount", &C::buy_instance_amount),
      lq::property("bound_id", &C::bound_id),
      lq::property("coupons_name", &C::coupons_name),
      lq::property("coupons_id", &C::coupons_id),
      lq::property("coupons_status", &C::coupons_status),
      lq::property("coupons_type", &C::coupons_type),
      lq::property("item_root_id", &C::item_root_id),
      lq::property("item_root_type", &C::item_root_type),
      lq::property("item_status", &C::item_status),
      lq::property("store_id", &C::store_id),
      lq::property("coupons_cover", &C::coupons_cover),
      lq::property("store_info", &C::store_info),
  });
  // The table is static, so the pointer stays valid after the call and the caller must not free
  // it.
  return &s;
}
