/*
 * Puts the base class's on-card layout to use with booking marks, and chooses the status and title
 * width they are placed by.
 */
#include "ui/goods/VZStoreGoodsCell.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "service/orders/VZSubscribeListItem.h"

void VZStoreGoodsCell::setup() {
  setupOnCard(true);
}

// Without goods or a booking configuration the status is -1, so placeMarks shows no marks and
// leaves the title's width alone. The text is measured from the goods, not from the label.
void VZStoreGoodsCell::layoutTitle(double) {
  const auto& conf = goodsItem_ ? goodsItem_->store_subscribe_conf : nullptr;
  const double tw = VZStringUtil::getLabelLength(goodsItem_ ? goodsItem_->goods_title.value_or("") : std::string(),
                                                 vzfont::appFont(13), 16);
  placeMarks(conf ? conf->subcribe_status : -1, tw, 1);
}

double VZStoreGoodsCell::rowHeightForObject(const std::shared_ptr<kit::Object>&, double) {
  return heightBelowPicture(66);
}
