/*
 * Maps the goods_des and image_info_list properties to their fields through one schema, built on
 * first use.
 */
#include "goods/VZGoodsInfoItem.h"

#include "lq/Model.h"
#include "service/VZImageItem.h"

const lq::ModelSchema* VZGoodsInfoItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZGoodsInfoItem>({
      lq::property("goods_des", &VZGoodsInfoItem::goods_des),
      lq::property("image_info_list", &VZGoodsInfoItem::image_info_list),
  });
  return &s;
}
