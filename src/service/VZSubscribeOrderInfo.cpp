#include "service/VZSubscribeOrderInfo.h"

#include "lq/Model.h"

const lq::ModelSchema* VZSubscribeOrderInfo::schema() const {
  using M = VZSubscribeOrderInfo;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("store_id", &M::store_id),
      lq::property("store_logo", &M::store_logo),
      lq::property("store_name", &M::store_name),
      lq::property("store_phone_first", &M::store_phone_first),
      lq::property("store_phone_second", &M::store_phone_second),
  });
  return &s;
}
