/*
 * Maps the JSON of one booking's details onto a read-only record and answers who is served and
 * where. The schema table ties each key to a field, with the amounts passing through the money
 * mapping. The three accessors then work on the filled fields alone: `mode` picks the address, and
 * the guest number picks the person. They return references into the record, so a result must not
 * outlive it.
 */
#include "service/orders/VZSubscribeDetailItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "foundation/values/VZStringUtil.h"

const lq::ModelSchema* VZSubscribeDetailItem::schema() const {
  using M = VZSubscribeDetailItem;
  // Built on the first call and kept for the life of the program, which is why its address can be
  // handed out. The table holds pointers to members, not values, so one copy serves every record.
  // Only "id" needs a separate key name; renaming a one-name field here means giving its old key
  // explicitly.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("button_list", &M::button_list),
      lq::property("create_time", &M::create_time),
      lq::property("consume_secret", &M::consume_secret),
      lq::property("consume_time", &M::consume_time),
      lq::property("cost_time", &M::cost_time),
      lq::property("goods_description", &M::goods_description),
      lq::property("goods_image", &M::goods_image),
      vzmoney::property("goods_price", &M::goods_price),
      lq::property("goods_title", &M::goods_title),
      lq::property("guest_mobilephone", &M::guest_mobilephone),
      lq::property("guest_username", &M::guest_username),
      lq::property("last_confirm_time", &M::last_confirm_time),
      lq::property("last_pay_time", &M::last_pay_time),
      lq::property("mode", &M::mode),
      lq::property("order_id", &M::order_id),
      vzmoney::property("payed_price", &M::payed_price),
      lq::property("refuse_reason", &M::refuse_reason),
      vzmoney::property("save_pay", &M::save_pay),
      vzmoney::property("settle_price", &M::settle_price),
      lq::property("store_address", &M::store_address),
      lq::property("store_id", &M::store_id),
      lq::property("store_logo", &M::store_logo),
      lq::property("store_name", &M::store_name),
      lq::property("subscribe_address", &M::subscribe_address),
      lq::property("subscribe_time", &M::subscribe_time),
      lq::property("user_description", &M::user_description),
      lq::property("username", &M::username),
      lq::property("mobile_phone", &M::mobile_phone),
      lq::property("status", &M::status),
      lq::property("user_id", &M::user_id),
      lq::property("subscribe_id", "id", &M::subscribe_id),
      lq::property("pay_party_str", &M::pay_party_str),
  });
  return &s;
}

const VZSubscribeDetailItem::Text& VZSubscribeDetailItem::serviceAddress() const {
  // Only 2 selects the user's address; a record left at the default mode 0 gives the shop's. There
  // is no fallback, so the result is empty when the chosen address is.
  return mode == 2 ? subscribe_address : store_address;
}

const VZSubscribeDetailItem::Text& VZSubscribeDetailItem::servedName() const {
  // The test is on the guest's number, not the guest's name, so that this and servedMobile()
  // always pick the same person. A guest number without a guest name therefore gives an empty
  // name, not the booker's.
  return VZStringUtil::shareInstance()->isNONil(guest_mobilephone) ? guest_username : username;
}

const VZSubscribeDetailItem::Text& VZSubscribeDetailItem::servedMobile() const {
  return VZStringUtil::shareInstance()->isNONil(guest_mobilephone) ? guest_mobilephone : mobile_phone;
}
