/*
 * Binds the JSON keys of a goods record's shop, and of that shop's extension, to the fields of two
 * records. Each schema() builds its table on the first call and returns a pointer to that one
 * table, which the instances of the class share. A field added to the header is not mapped until
 * it also gets a line here.
 */
#include "service/records/VZMantleStoreItem.h"

#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "service/records/VZUserInfoItem.h"

const lq::ModelSchema* StoreExtInfo::schema() const {
  using E = StoreExtInfo;
  // A function-local static is built once, even when threads race on the first call, and lives
  // until the program ends, so the returned pointer stays valid.
  static const auto s = lq::ModelSchema::make<E>({
      lq::property("coupons_count", &E::coupons_count),
      lq::property("store_description", &E::store_description),
      lq::property("env_images", &E::env_images),
      lq::property("logo", &E::logo),
      lq::property("map_vendor", &E::map_vendor),
      lq::property("phone_list", &E::phone_list),
      lq::property("subscribe_count", &E::subscribe_count),
      lq::property("subscribe_endtime", &E::subscribe_endtime),
      lq::property("subscribe_endtime_home", &E::subscribe_endtime_home),
      lq::property("subscribe_starttime", &E::subscribe_starttime),
      lq::property("subscribe_starttime_home", &E::subscribe_starttime_home),
      lq::property("c_services", &E::c_services),
      lq::property("store_business_district", &E::store_business_district),
  });
  return &s;
}

const lq::ModelSchema* VZMantleStoreItem::schema() const {
  using M = VZMantleStoreItem;
  // The compiler checks the member pointer but not the key text, so a misspelt key still builds
  // and its field is simply not filled. `is_subscribe` is the one plain integer in this table: a
  // missing key leaves its initial 0, while the optional fields can stay empty.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("extinfo", &M::extinfo),
      lq::property("store_id", &M::store_id),
      lq::property("is_coupons", &M::is_coupons),
      lq::property("is_red", &M::is_red),
      lq::property("is_subscribe", &M::is_subscribe),
      lq::property("place_id", &M::place_id),
      lq::property("post_image_id1", &M::post_image_id1),
      lq::property("post_image_id2", &M::post_image_id2),
      lq::property("store_address", &M::store_address),
      lq::property("store_area", &M::store_area),
      lq::property("store_audit", &M::store_audit),
      lq::property("store_city", &M::store_city),
      lq::property("store_geoID", &M::store_geoID),
      lq::property("store_image_file_id", &M::store_image_file_id),
      lq::property("store_image_meta_id", &M::store_image_meta_id),
      lq::property("store_latitude", &M::store_latitude),
      lq::property("store_longitude", &M::store_longitude),
      lq::property("store_name", &M::store_name),
      lq::property("store_owner_id", &M::store_owner_id),
      lq::property("store_phone_first", &M::store_phone_first),
      lq::property("store_phone_second", &M::store_phone_second),
      lq::property("store_status", &M::store_status),
      lq::property("store_type", &M::store_type),
      lq::property("store_verify", &M::store_verify),
      lq::property("store_owner_info", &M::store_owner_info),
      lq::property("is_common_store", &M::is_common_store),
  });
  return &s;
}
