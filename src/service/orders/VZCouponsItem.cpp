/*
 * Holds the name tables of a group deal and of its extra information. A fill by name walks them to
 * read a whole record, and the key-by-key fillers look up single properties in them by name, so
 * both ways of filling share the same reading rules. The names are therefore a contract with those
 * fillers as well as with the JSON: a property renamed here must be renamed in their key lists
 * too.
 */
#include "service/orders/VZCouponsItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "lq/data/Model.h"
#include "service/records/VZShopProfileItem.h"

// These texts also exist on the deal itself. Filling this record does not touch the deal's copies;
// adoptDetail or a filler has to carry them over.
const lq::ModelSchema* extinfo::schema() const {
  using E = ::extinfo;
  // The text is bound under "des" only. An "extinfo" object that calls it "description" leaves it
  // empty here, which is why the list fillers copy that key to the deal themselves.
  static const auto s = lq::ModelSchema::make<E>({
      lq::property("remark", &E::remark),
      lq::property("coupons_cover", &E::coupons_cover),
      lq::property("des", &E::des),
      lq::property("use_rule", &E::use_rule),
      lq::property("operator_id", &E::operator_id),
      lq::property("reject_reason", &E::reject_reason),
  });
  return &s;
}

// coupons_list is left out on purpose of the table: its elements may be deals or voucher codes, so
// no single element type fits, and the fillers append them by hand. The list bookkeeping fields
// rowHeight, isShowAll and content_type are bound like the others, so a filler that measures the
// row must set rowHeight after the fill by name.
const lq::ModelSchema* VZCouponsItem::schema() const {
  using C = VZCouponsItem;
  // One table for all records, built on the first call and kept until the process ends. "id" and
  // "coupons_id" are separate entries, as are the price pairs such as first_pay and first_price;
  // none stands in for another when its key is missing, so any fallback has to be copied after the
  // fill.
  static const auto s = lq::ModelSchema::make<C>({
      lq::property("coupons_id", &C::coupons_id),
      lq::property("id", &C::id),
      lq::property("coupons_name", &C::coupons_name),
      lq::property("coupons_cover", &C::coupons_cover),
      lq::property("des", &C::des),
      lq::property("remark", &C::remark),
      lq::property("use_rule", &C::use_rule),
      lq::property("operator_id", &C::operator_id),
      lq::property("reject_reason", &C::reject_reason),
      lq::property("extinfo", &C::extinfo),
      lq::property("coupons_type", &C::coupons_type),
      lq::property("coupons_status", &C::coupons_status),
      lq::property("bound_id", &C::bound_id),
      lq::property("create_time", &C::create_time),
      lq::property("update_time", &C::update_time),
      lq::property("store_info", &C::store_info),
      lq::property("store_id", &C::store_id),
      lq::property("store_phone_first", &C::store_phone_first),
      lq::property("store_phone_second", &C::store_phone_second),
      lq::property("store_list", &C::store_list),
      vzmoney::property("real_price", &C::real_price),
      vzmoney::property("market_price", &C::market_price),
      lq::property("coupons_evaluate_num", &C::coupons_evaluate_num),
      lq::property("coupons_stock", &C::coupons_stock),
      lq::property("buy_num_limit", &C::buy_num_limit),
      lq::property("buy_instance_amount", &C::buy_instance_amount),
      lq::property("used_instance_amount", &C::used_instance_amount),
      lq::property("refund_instance_amount", &C::refund_instance_amount),
      lq::property("support_red_packet", &C::support_red_packet),
      lq::property("valid_period_begin", &C::valid_period_begin),
      lq::property("valid_period_end", &C::valid_period_end),
      lq::property("available_period", &C::available_period),
      lq::property("festival_available", &C::festival_available),
      lq::property("enable_pay_time", &C::enable_pay_time),
      lq::property("order_id", &C::order_id),
      lq::property("order_title", &C::order_title),
      lq::property("order_image", &C::order_image),
      vzmoney::property("order_price", &C::order_price),
      vzmoney::property("payed_price", &C::payed_price),
      vzmoney::property("paying_price", &C::paying_price),
      vzmoney::property("save_pay", &C::save_pay),
      vzmoney::property("red_price", &C::red_price),
      vzmoney::property("pay_price", &C::pay_price),
      lq::property("total_items_num", &C::total_items_num),
      lq::property("total_sold_num", &C::total_sold_num),
      lq::property("items_support_type", &C::items_support_type),
      lq::property("mix_status", &C::mix_status),
      lq::property("pay_status", &C::pay_status),
      lq::property("evaluation", &C::evaluation),
      lq::property("order_status", &C::order_status),
      lq::property("items_status", &C::items_status),
      lq::property("item_status", &C::item_status),
      lq::property("item_root_id", &C::item_root_id),
      lq::property("item_root_type", &C::item_root_type),
      lq::property("user_id", &C::user_id),
      vzmoney::property("child_order_price", &C::child_order_price),
      lq::property("child_order_id", &C::child_order_id),
      lq::property("subscribe_id", &C::subscribe_id),
      lq::property("subscribe_status", &C::subscribe_status),
      lq::property("pay_party", &C::pay_party),
      lq::property("mode", &C::mode),
      vzmoney::property("service_charge", &C::service_charge),
      vzmoney::property("total_price", &C::total_price),
      vzmoney::property("total_pay", &C::total_pay),
      vzmoney::property("first_pay", &C::first_pay),
      vzmoney::property("first_price", &C::first_price),
      vzmoney::property("second_pay", &C::second_pay),
      vzmoney::property("second_price", &C::second_price),
      lq::property("subscribe_time", &C::subscribe_time),
      lq::property("rowHeight", &C::rowHeight),
      lq::property("isShowAll", &C::isShowAll),
      lq::property("content_type", &C::content_type),
  });
  return &s;
}
