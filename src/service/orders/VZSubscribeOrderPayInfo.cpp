/*
 * Reads a booking order's payment state, with its items, from an answer's JSON. fromJSON() passes
 * the object through the strict reader, which fills the record by the schema table or gives
 * nothing. The order's table reaches ListItem's table through `items_list`. The same record also
 * serves as the "order_info" of a booking in the list, so a change of type or key here affects
 * both uses.
 */
#include "service/orders/VZSubscribeOrderPayInfo.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "lq/data/Model.h"
#include "service/parsing/VZStrictModel.h"

const lq::ModelSchema* ListItem::schema() const {
  using M = ListItem;
  // `buy_num_limit` is optional text here but a plain integer on the order, so the two rows of
  // that name are not interchangeable.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("buy_num_limit", &M::buy_num_limit),
      lq::property("coupons_stock", &M::coupons_stock),
      lq::property("item_id", &M::item_id),
      lq::property("item_root_id", &M::item_root_id),
      lq::property("item_status", &M::item_status),
      lq::property("item_type", &M::item_type),
      lq::property("support_red_packet", &M::support_red_packet),
  });
  return &s;
}

const lq::ModelSchema* VZSubscribeOrderPayInfo::schema() const {
  using M = VZSubscribeOrderPayInfo;
  // Rows with one name use it as the JSON key too, so spellings such as `evalution` must stay as
  // the service sends them. `mode_status` is the exception and reads "mode". The price and pay
  // amounts go through the money mapping; `pay_time_left` is a count of seconds and stays a plain
  // number. `reds` is kept as raw JSON, which is why the full nlohmann header is included above.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("buy_num_limit", &M::buy_num_limit),
      lq::property("child_order_id", &M::child_order_id),
      lq::property("create_time", &M::create_time),
      lq::property("evalution", &M::evalution),
      vzmoney::property("first_pay", &M::first_pay),
      vzmoney::property("first_price", &M::first_price),
      lq::property("goods_title", &M::goods_title),
      lq::property("mobilephone", &M::mobilephone),
      lq::property("mode_status", "mode", &M::mode_status),
      lq::property("order_id", &M::order_id),
      vzmoney::property("order_price", &M::order_price),
      lq::property("order_title", &M::order_title),
      lq::property("pay_party", &M::pay_party),
      lq::property("pay_party_str", &M::pay_party_str),
      vzmoney::property("pay_price", &M::pay_price),
      vzmoney::property("payed_price", &M::payed_price),
      lq::property("payed_twice", &M::payed_twice),
      vzmoney::property("paying_price", &M::paying_price),
      vzmoney::property("red_price", &M::red_price),
      vzmoney::property("save_pay", &M::save_pay),
      vzmoney::property("second_pay", &M::second_pay),
      vzmoney::property("second_price", &M::second_price),
      lq::property("status", &M::status),
      vzmoney::property("total_pay", &M::total_pay),
      vzmoney::property("total_price", &M::total_price),
      lq::property("user_id", &M::user_id),
      lq::property("valid_period_begin", &M::valid_period_begin),
      lq::property("valid_period_end", &M::valid_period_end),
      lq::property("items_list", &M::items_list),
      lq::property("pay_time_left", &M::pay_time_left),
      lq::property("reds", &M::reds),
  });
  return &s;
}

std::shared_ptr<VZSubscribeOrderPayInfo> VZSubscribeOrderPayInfo::fromJSON(const nlohmann::json& object) {
  // Null means the answer did not fit, which differs from a record whose optional amounts are
  // merely empty. Fields that are not optional, such as `status`, read 0 by default, so a 0 there
  // does not prove that the key was sent.
  return vzstrict::modelOfClass<VZSubscribeOrderPayInfo>(object);
}
