/*
 * Binds the JSON keys of a booking order to the members of VZOrderItem. Two families of names
 * stand side by side, one written like orderPrice and one like order_price, and each key fills
 * only its own member. Nothing here copies between them, so code that reads an order must know
 * which family its source filled.
 */
#include "service/orders/VZOrderItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "lq/data/Model.h"
#include "service/records/VZImageItem.h"

// Similar names can differ in type as well: orderStatus is a text, while order_status is a number.
// Swapping one for the other changes how the value is read and compared. store_type is the one
// plain integer, so a missing key leaves it at 0 and cannot be told from a real 0.
const lq::ModelSchema* VZOrderItem::schema() const {
  using M = VZOrderItem;
  // Built on the first call and shared by all orders. The four amounts go through
  // vzmoney::property, and a new amount needs the same binding. The lists held as raw JSON, such
  // as items_list and reds, have to be taken apart by their readers, whereas orderGoodsImageArray
  // is read into VZImageItem records.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("orderName", &M::orderName),
      lq::property("orderPhone", &M::orderPhone),
      lq::property("orderTime", &M::orderTime),
      lq::property("orderTimeForService", &M::orderTimeForService),
      lq::property("orderContent", &M::orderContent),
      lq::property("orderGoodsName", &M::orderGoodsName),
      lq::property("orderGoodsTag", &M::orderGoodsTag),
      lq::property("orderInfo", &M::orderInfo),
      vzmoney::property("orderPrice", &M::orderPrice),
      lq::property("orderImageId", &M::orderImageId),
      lq::property("orderGoodsImageList", &M::orderGoodsImageList),
      lq::property("orderGoodsId", &M::orderGoodsId),
      lq::property("orderSubscribeId", &M::orderSubscribeId),
      lq::property("orderStatus", &M::orderStatus),
      lq::property("orderStoreId", &M::orderStoreId),
      lq::property("orderUserId", &M::orderUserId),
      lq::property("orderNailName", &M::orderNailName),
      lq::property("orderId", &M::orderId),
      lq::property("orderStoreName", &M::orderStoreName),
      lq::property("orderStoreAddress", &M::orderStoreAddress),
      lq::property("orderGoodsImageArray", &M::orderGoodsImageArray),
      vzmoney::property("orderOldPrice", &M::orderOldPrice),
      lq::property("orderTagList", &M::orderTagList),
      lq::property("orderAddressOfComeHome", &M::orderAddressOfComeHome),
      lq::property("manicurist_name", &M::manicurist_name),
      lq::property("orderCreateTime", &M::orderCreateTime),
      lq::property("orderCostTime", &M::orderCostTime),
      lq::property("orderNumberId", &M::orderNumberId),
      lq::property("consume_secret", &M::consume_secret),
      lq::property("orderStoreLongitude", &M::orderStoreLongitude),
      lq::property("orderStoreLatitude", &M::orderStoreLatitude),
      lq::property("orderStoreShopPhone", &M::orderStoreShopPhone),
      lq::property("store_type", &M::store_type),
      lq::property("orderStoreShopSecondPhone", &M::orderStoreShopSecondPhone),
      lq::property("goods_red_status", &M::goods_red_status),
      lq::property("orderMode", &M::orderMode),
      lq::property("create_time", &M::create_time),
      lq::property("enable_pay_time", &M::enable_pay_time),
      lq::property("items_list", &M::items_list),
      lq::property("items_status", &M::items_status),
      lq::property("mobilephone", &M::mobilephone),
      lq::property("order_id", &M::order_id),
      lq::property("order_image", &M::order_image),
      vzmoney::property("order_price", &M::order_price),
      lq::property("order_status", &M::order_status),
      lq::property("order_title", &M::order_title),
      lq::property("pay_party", &M::pay_party),
      vzmoney::property("pay_price", &M::pay_price),
      lq::property("pay_status", &M::pay_status),
      lq::property("reds", &M::reds),
      lq::property("store_list", &M::store_list),
      lq::property("store_phone_first", &M::store_phone_first),
      lq::property("store_phone_second", &M::store_phone_second),
      lq::property("total_items_num", &M::total_items_num),
      lq::property("user_id", &M::user_id),
      lq::property("valid_period_begin", &M::valid_period_begin),
      lq::property("valid_period_end", &M::valid_period_end),
  });
  return &s;
}
