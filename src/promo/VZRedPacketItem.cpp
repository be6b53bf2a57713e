#include "promo/VZRedPacketItem.h"

#include <nlohmann/json.hpp>

const lq::ModelSchema* VZRedPacketItem::schema() const {
  using R = VZRedPacketItem;
  static const auto s = lq::ModelSchema::make<R>({
      lq::property("red_id", &R::red_id),
      lq::property("red_remain_num", &R::red_remain_num),
      lq::property("red_value", &R::red_value),
      lq::property("red_min_order_val", &R::red_min_order_val),
      lq::property("red_start_time", &R::red_start_time),
      lq::property("red_end_time", &R::red_end_time),
      lq::property("store_id", &R::store_id),
  });
  return &s;
}
