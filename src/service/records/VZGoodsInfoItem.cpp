/*
 * Maps the descriptive part of a goods by key; `goods_des` is the one field whose key differs from
 * its name.
 */
#include "service/records/VZGoodsInfoItem.h"

#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "service/records/VZImageItem.h"

const lq::ModelSchema* VZGoodsInfoItem::schema() const {
  using I = VZGoodsInfoItem;
  // Made once and shared by every record, so it must hold nothing that belongs to a single goods.
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("cost_min", &I::cost_min),
      lq::property("goods_des", "description", &I::goods_des),
      lq::property("goods_red_status", &I::goods_red_status),
      lq::property("image_info_list", &I::image_info_list),
      lq::property("image_list", &I::image_list),
      lq::property("sort_list", &I::sort_list),
  });
  return &s;
}
