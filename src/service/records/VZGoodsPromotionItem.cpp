/*
 * Maps a promotion flag's two texts, each under the key of its own name, through one shared
 * schema.
 */
#include "service/records/VZGoodsPromotionItem.h"

#include "lq/data/Model.h"

const lq::ModelSchema* VZGoodsPromotionItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZGoodsPromotionItem>({
      lq::property("flg_name", &VZGoodsPromotionItem::flg_name),
      lq::property("show_name", &VZGoodsPromotionItem::show_name),
  });
  return &s;
}
