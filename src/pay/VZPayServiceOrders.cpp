#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/orders/VZOrderItem.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/consumeItem.h"
#include "service/orders/listOrderItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZShopProfileItem.h"

using nlohmann::json;
using vzanswer::member;
using vzanswer::textForm;

namespace {

// One field of a record and the key it takes its value from.
struct Source {
  const char* field;
  const char* key;
};

// An object holding, under each field's name, the value of its key (missing keys left out), so
// that filling a record by name from it fills each field from its own key.
json renamed(const json& object, std::initializer_list<Source> sources) {
  json out = json::object();
  for (const Source& s : sources)
    if (const json& value = member(object, s.key); !value.is_null()) out[s.field] = value;
  return out;
}

// The part of an object under the keys named (missing keys left out).
json only(const json& object, std::initializer_list<const char*> keys) {
  json out = json::object();
  for (const char* key : keys)
    if (const json& value = member(object, key); !value.is_null()) out[key] = value;
  return out;
}

// The order, its summary and each voucher come cleared of JSON nulls: filling by name leaves a
// field whose value is null empty. Only the keys these answers carry fill the records; the order's
// other fields (and its own "coupons_type") stay empty.
std::shared_ptr<myCouponsItem> groupDealOrder(const json& content) {
  auto order = kit::make<myCouponsItem>();
  lq::fillByName(
      *order,
      only(content, {"items_list",  "store_phone_first", "store_phone_second", "paying_price",     "red_price",
                     "create_time", "pay_status",        "order_price",        "total_items_num",  "save_pay",
                     "mobilephone", "user_id",           "enable_pay_time",    "pay_party",        "items_status",
                     "order_title", "pay_price",         "order_status",       "order_id",         "order_image",
                     "reds",        "store_list",        "valid_period_begin", "valid_period_end", "store_info"}));
  const json& extinfo = member(content, "extinfo");
  order->extinfo = kit::make<listOrderItem>();
  lq::fillByName(*order->extinfo, only(extinfo, {"order_title", "valid_period_begin", "valid_period_end",
                                                 "item_root_id", "item_root_type", "order_image"}));
  lq::detail::readByName(member(extinfo, "items_support_type"), order->coupons_type);
  return order;
}

}  // namespace

std::shared_ptr<myCouponsItem> VZPayService::convertCouponsObject(const json& response) const {
  return groupDealOrder(member(response, "content"));
}

VZPayService::UserOrderList VZPayService::convertToUserOrderItem(const json& list) const {
  UserOrderList orders;
  if (!list.is_array()) return orders;
  for (const auto& element : list)
    if (auto order = VZSubscribeOrderInfo::fromJSON(element)) orders.push_back(std::move(order));
  return orders;
}

VZPayService::OrderItemList VZPayService::convertToUserOrder(const json& list) const {
  OrderItemList orders;
  if (!list.is_array()) return orders;
  for (const auto& element : list) {
    auto order = kit::make<VZOrderItem>();
    lq::fillByName(*order, renamed(member(element, "extinfo"), {{"orderName", "username"},
                                                                {"orderPhone", "mobile_phone"},
                                                                {"orderNailName", "manicurist_name"},
                                                                {"orderTime", "subscribe_time"},
                                                                {"orderContent", "user_description"}}));
    lq::fillByName(*order, renamed(element, {{"orderInfo", "goods_description"},
                                             {"orderGoodsId", "goods_id"},
                                             {"orderGoodsName", "goods_title"},
                                             {"orderPrice", "goods_price"},
                                             {"orderOldPrice", "goods_original_price"},
                                             {"orderTagList", "goods_sort_list"},
                                             {"orderGoodsImageList", "goods_image_list"},
                                             {"orderId", "id"},
                                             {"orderStatus", "status"},
                                             {"orderUserId", "user_id"},
                                             {"orderStoreName", "store_name"},
                                             {"orderStoreAddress", "store_address"}}));
    order->orderCreateTime = textForm(element, "create_time");
    order->orderStoreLatitude = textForm(element, "store_latitude");
    order->orderStoreLongitude = textForm(element, "store_longitude");
    order->consume_secret = textForm(element, "consume_secret");
    order->orderStoreId = textForm(element, "store_id");
    order->orderNumberId = textForm(element, "order_id");
    order->orderStoreShopPhone = textForm(element, "store_phone_first");
    order->orderStoreShopSecondPhone = textForm(element, "store_phone_second");
    if (const json& images = member(element, "goods_image_list_with_meta"); images.is_array()) {
      for (const auto& meta : images) {
        order->orderGoodsImageArray.push_back(VZImageItem::fromAnswer(meta));
      }
    }
    orders.push_back(order);
  }
  return orders;
}

std::shared_ptr<VZOrderItem> VZPayService::getSubscribeItem(const json& dictionary) const {
  auto order = kit::make<VZOrderItem>();
  lq::fillByName(*order, dictionary);
  return order;
}
