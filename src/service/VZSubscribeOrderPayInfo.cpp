/*
 * Describes to the model layer how a booking order's payment data and its booked entries are read
 * from JSON. Each class has its own schema, built on first use and shared by its objects.
 */
#include "service/VZSubscribeOrderPayInfo.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "lq/Model.h"

const lq::ModelSchema* ListItem::schema() const {
  static const auto s = lq::ModelSchema::make<ListItem>({lq::property("item_id", &ListItem::item_id)});
  return &s;
}

const lq::ModelSchema* VZSubscribeOrderPayInfo::schema() const {
  using M = VZSubscribeOrderPayInfo;
  // The six Fen members go through vzmoney::property; pay_time_left is also an optional integer
  // but counts seconds, so it stays with lq::property.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("order_id", &M::order_id),
      lq::property("order_title", &M::order_title),
      vzmoney::property("order_price", &M::order_price),
      lq::property("pay_time_left", &M::pay_time_left),
      lq::property("payed_twice", &M::payed_twice),
      vzmoney::property("total_price", &M::total_price),
      vzmoney::property("save_pay", &M::save_pay),
      vzmoney::property("first_pay", &M::first_pay),
      vzmoney::property("paying_price", &M::paying_price),
      vzmoney::property("red_price", &M::red_price),
      lq::property("reds", &M::reds),
      lq::property("items_list", &M::items_list),
  });
  return &s;
}
