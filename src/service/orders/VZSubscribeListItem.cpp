/*
 * Maps the JSON of a bookable goods, and of its nested booking configuration, onto records. Each
 * class supplies a static table of keys and member pointers, and the goods' table reaches the
 * nested records through its shared pointers. The header only forward-declares the goods and shop
 * record types, so their full definitions are included here. Fields that the app sets itself are
 * left out of the table, and reading JSON does not fill them.
 */
#include "service/orders/VZSubscribeListItem.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoneyProperty.h"
#include "lq/data/Model.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZMantleStoreItem.h"

const lq::ModelSchema* store_subscribe_conf::schema() const {
  // The field and its key differ in name, so the key is given explicitly. The goods carries a
  // field of the same name under the same key, one level up; the two are filled independently and
  // may differ.
  static const auto s = lq::ModelSchema::make<store_subscribe_conf>({
      lq::property("subcribe_status", "is_subscribe", &store_subscribe_conf::subcribe_status),
  });
  return &s;
}

const lq::ModelSchema* VZSubscribeListItem::schema() const {
  using G = VZSubscribeListItem;
  // `affirExtinfo` and `distance` have no row because other code sets them after the record is
  // read. Rows with two names read the first field from the second key: {"id": 7, "title": "A"}
  // gives `goods_id` 7 and `goods_title` "A". Inside this class `store_subscribe_conf` names the
  // field, which hides the global class of that name, hence the leading :: in the field's
  // declaration. The opening and closing times stay text, while the prices go through the money
  // mapping.
  static const auto s = lq::ModelSchema::make<G>({
      lq::property("category", &G::category),
      lq::property("cost_time", &G::cost_time),
      lq::property("cost_time_hour", &G::cost_time_hour),
      lq::property("cost_time_minute", &G::cost_time_minute),
      lq::property("create_time", &G::create_time),
      vzmoney::property("discount_price", &G::discount_price),
      lq::property("goods_red_status", &G::goods_red_status),
      lq::property("goods_id", "id", &G::goods_id),
      lq::property("subcribe_status", "is_subscribe", &G::subcribe_status),
      lq::property("keep_time", &G::keep_time),
      vzmoney::property("original_price", &G::original_price),
      lq::property("sales_num", &G::sales_num),
      vzmoney::property("service_charge", &G::service_charge),
      lq::property("status", &G::status),
      lq::property("store_address", &G::store_address),
      lq::property("store_area", &G::store_area),
      lq::property("store_geoID", &G::store_geoID),
      lq::property("store_id", &G::store_id),
      lq::property("store_latitude", &G::store_latitude),
      lq::property("store_longitude", &G::store_longitude),
      lq::property("store_name", &G::store_name),
      lq::property("store_owner_id", &G::store_owner_id),
      lq::property("store_phone_first", &G::store_phone_first),
      lq::property("store_phone_second", &G::store_phone_second),
      lq::property("store_pos", &G::store_pos),
      lq::property("subscribe_endtime", &G::subscribe_endtime),
      lq::property("subscribe_endtime_home", &G::subscribe_endtime_home),
      lq::property("subscribe_starttime", &G::subscribe_starttime),
      lq::property("subscribe_starttime_home", &G::subscribe_starttime_home),
      lq::property("goods_title", "title", &G::goods_title),
      lq::property("user_image", &G::user_image),
      lq::property("user_nick", &G::user_nick),
      lq::property("goods_info", &G::goods_info),
      lq::property("store_info", &G::store_info),
      lq::property("store_subscribe_conf", &G::store_subscribe_conf),
      lq::property("starstore_flag", &G::starstore_flag),
  });
  return &s;
}
