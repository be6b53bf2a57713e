/*
 * Maps four reply keys to the item's fields; distance is left out, as the goods search writes it.
 */
#include "goods/VZSubscribeListItem.h"

#include "goods/VZGoodsInfoItem.h"
#include "lq/Model.h"

const lq::ModelSchema* VZSubscribeListItem::schema() const {
  // Built on the first call and shared by later ones, so the returned pointer stays valid.
  static const auto s = lq::ModelSchema::make<VZSubscribeListItem>({
      lq::property("goods_id", &VZSubscribeListItem::goods_id),
      lq::property("store_id", &VZSubscribeListItem::store_id),
      lq::property("goods_title", &VZSubscribeListItem::goods_title),
      lq::property("goods_info", &VZSubscribeListItem::goods_info),
  });
  return &s;
}
