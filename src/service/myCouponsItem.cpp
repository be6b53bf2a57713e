/*
 * Binds the JSON keys of a group-deal order to the members of myCouponsItem, so that a generic
 * fill can read the order by name. Amounts are bound through vzmoney::property and the rest
 * through lq::property; an amount bound with the plain form would skip the money reading.
 */
#include "service/myCouponsItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "service/VZShopProfileItem.h"
#include "service/consumeItem.h"
#include "service/listOrderItem.h"

const lq::ModelSchema* myCouponsItem::schema() const {
  using C = myCouponsItem;
  // Built once, on the first call, and shared by every order; being static, it outlives the call,
  // so its address can be returned. A member left out of this table is not reached by a fill by
  // name.
  static const auto s = lq::ModelSchema::make<C>({
      lq::property("store_info", &C::store_info),
      lq::property("items_list", &C::items_list),
      lq::property("store_phone_first", &C::store_phone_first),
      lq::property("store_phone_second", &C::store_phone_second),
      vzmoney::property("pay_price", &C::pay_price),
      vzmoney::property("paying_price", &C::paying_price),
      vzmoney::property("order_price", &C::order_price),
      vzmoney::property("red_price", &C::red_price),
      vzmoney::property("save_pay", &C::save_pay),
      lq::property("create_time", &C::create_time),
      lq::property("enable_pay_time", &C::enable_pay_time),
      lq::property("pay_status", &C::pay_status),
      lq::property("order_status", &C::order_status),
      lq::property("items_status", &C::items_status),
      lq::property("total_items_num", &C::total_items_num),
      lq::property("extinfo", &C::extinfo),
      lq::property("coupons_type", &C::coupons_type),
      lq::property("mobilephone", &C::mobilephone),
      lq::property("user_id", &C::user_id),
      lq::property("pay_party", &C::pay_party),
      lq::property("order_title", &C::order_title),
      lq::property("order_id", &C::order_id),
      lq::property("order_image", &C::order_image),
      lq::property("reds", &C::reds),
      lq::property("store_list", &C::store_list),
      lq::property("valid_period_begin", &C::valid_period_begin),
      lq::property("valid_period_end", &C::valid_period_end),
  });
  return &s;
}
