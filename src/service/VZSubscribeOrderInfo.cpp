/*
 * Ties one booking order's JSON keys to its members, the nested pictures and payment details
 * included. The header only declares those two nested classes, so their definitions are included
 * here.
 */
#include "service/VZSubscribeOrderInfo.h"

#include "foundation/values/VZMoneyProperty.h"
#include "lq/Model.h"
#include "service/VZImageItem.h"
#include "service/VZSubscribeOrderPayInfo.h"

const lq::ModelSchema* VZSubscribeOrderInfo::schema() const {
  using M = VZSubscribeOrderInfo;
  // Built once and shared by all orders. A new amount belongs under vzmoney::property like the two
  // prices, not under lq::property.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("store_id", &M::store_id),
      lq::property("store_logo", &M::store_logo),
      lq::property("store_name", &M::store_name),
      lq::property("store_phone_first", &M::store_phone_first),
      lq::property("store_phone_second", &M::store_phone_second),
      lq::property("goods_image_list_with_meta", &M::goods_image_list_with_meta),
      lq::property("goods_title", &M::goods_title),
      vzmoney::property("goods_price", &M::goods_price),
      vzmoney::property("goods_original_price", &M::goods_original_price),
      lq::property("order_info", &M::order_info),
  });
  return &s;
}
