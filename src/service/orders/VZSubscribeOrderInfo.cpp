/*
 * Turns one element of the booking list into an order record with its pay information and its
 * booking details. fromJSON() hands the element to the strict reader, which works from the schema
 * tables here. The nested "order_info" and "extinfo" are declared as strict records, so a wrongly
 * typed value inside either one rejects the whole order. The declared field types are thus part of
 * the contract with the service: changing one changes which answers are accepted.
 */
#include "service/orders/VZSubscribeOrderInfo.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "lq/data/Model.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/parsing/VZStrictModel.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"

// Read as the nested "extinfo" of an order. Every field is optional text, so a key that is absent
// stays distinct from one sent as an empty string, and a number sent for one of them counts as a
// wrong type. `subscribe_time` also exists on the order itself and is filled separately there.
const lq::ModelSchema* VZSubscribeOrderExtInfo::schema() const {
  using M = VZSubscribeOrderExtInfo;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("manicurist_name", &M::manicurist_name),
      lq::property("guest_mobilephone", &M::guest_mobilephone),
      lq::property("guest_username", &M::guest_username),
      lq::property("mobile_phone", &M::mobile_phone),
      lq::property("username", &M::username),
      lq::property("parent_order_id", &M::parent_order_id),
      lq::property("subscribe_address", &M::subscribe_address),
      lq::property("subscribe_time", &M::subscribe_time),
      lq::property("user_description", &M::user_description),
  });
  return &s;
}

const lq::ModelSchema* VZSubscribeOrderInfo::schema() const {
  using M = VZSubscribeOrderInfo;
  // The rows for `order_info` and `extinfo` use vzstrict::record, with the field name and the key
  // both spelled out; the goods, image and sort lists use the plain mapping. Identifiers do not
  // share one type: `goods_id` and `user_id` are text, while `store_id`, `order_id` and
  // `subscribe_id` are numbers. `order_id` is text in the nested pay information, so the two
  // cannot be compared without converting one.
  static const auto s = lq::ModelSchema::make<M>({
      vzstrict::record("order_info", "order_info", &M::order_info),
      lq::property("consume_secret", &M::consume_secret),
      lq::property("cost_time", &M::cost_time),
      lq::property("cost_time_hour", &M::cost_time_hour),
      lq::property("cost_time_minute", &M::cost_time_minute),
      lq::property("create_time", &M::create_time),
      lq::property("goods_description", &M::goods_description),
      lq::property("goods_id", &M::goods_id),
      vzmoney::property("goods_original_price", &M::goods_original_price),
      vzmoney::property("goods_price", &M::goods_price),
      lq::property("goods_red_status", &M::goods_red_status),
      lq::property("goods_sort_list", &M::goods_sort_list),
      lq::property("goods_title", &M::goods_title),
      lq::property("refund_status", &M::refund_status),
      vzmoney::property("service_charge", &M::service_charge),
      lq::property("store_address", &M::store_address),
      lq::property("store_id", &M::store_id),
      lq::property("store_latitude", &M::store_latitude),
      lq::property("store_longitude", &M::store_longitude),
      lq::property("store_name", &M::store_name),
      lq::property("store_logo", &M::store_logo),
      lq::property("store_phone_first", &M::store_phone_first),
      lq::property("store_phone_second", &M::store_phone_second),
      lq::property("subscribe_time", &M::subscribe_time),
      lq::property("user_id", &M::user_id),
      vzstrict::record("extinfo", "extinfo", &M::extinfo),
      lq::property("goods_image_list_with_meta", &M::goods_image_list_with_meta),
      lq::property("subscribe_id", "id", &M::subscribe_id),
      lq::property("goods_info", &M::goods_info),
      lq::property("image_info_list", &M::image_info_list),
      lq::property("is_subscribe", &M::is_subscribe),
      lq::property("keep_time", &M::keep_time),
      vzmoney::property("original_price", &M::original_price),
      vzmoney::property("discount_price", &M::discount_price),
      lq::property("sales_num", &M::sales_num),
      lq::property("status", &M::status),
      lq::property("order_id", &M::order_id),
      lq::property("mode", &M::mode),
      lq::property("manicurist_id", &M::manicurist_id),
      lq::property("store_type", &M::store_type),
  });
  return &s;
}

std::shared_ptr<VZSubscribeOrderInfo> VZSubscribeOrderInfo::fromJSON(const nlohmann::json& object) {
  // The result may be null, so callers have to test it before use. For example, an element whose
  // "store_id" is the text "12" gives null, because that field is declared as a number, whereas
  // one without "store_id" still gives a record with the field empty.
  return vzstrict::modelOfClass<VZSubscribeOrderInfo>(object);
}
