/*
 * Ties the booking details' JSON keys to their members through one schema. The two amounts go
 * through vzmoney::property, the other fields through lq::property.
 */
#include "service/VZSubscribeDetailItem.h"

#include "foundation/values/VZMoneyProperty.h"

const lq::ModelSchema* VZSubscribeDetailItem::schema() const {
  using M = VZSubscribeDetailItem;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("order_id", &M::order_id),
      lq::property("goods_title", &M::goods_title),
      vzmoney::property("goods_price", &M::goods_price),
      vzmoney::property("save_pay", &M::save_pay),
      lq::property("last_pay_time", &M::last_pay_time),
  });
  // The schema is static, so the pointer outlives the call.
  return &s;
}
