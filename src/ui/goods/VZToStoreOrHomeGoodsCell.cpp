/*
 * Uses the base class's on-card layout without marks and widens the title for a known booking
 * status.
 */
#include "ui/goods/VZToStoreOrHomeGoodsCell.h"

#include "kit/controls/Label.h"
#include "service/orders/VZSubscribeListItem.h"

void VZToStoreOrHomeGoodsCell::setup() {
  setupOnCard(false);
}

// Runs after layoutOnCard has placed the title and changes just its width: 176 on a card 180 wide.
// A status outside 0 to 3, or no configuration, keeps the width already set.
void VZToStoreOrHomeGoodsCell::layoutTitle(double W) {
  const auto& conf = goodsItem_ ? goodsItem_->store_subscribe_conf : nullptr;
  const int64_t s = conf ? conf->subcribe_status : -1;
  if (s < 0 || s > 3) return;
  auto title = lblTitle_->frame();
  title.size.width = W - 4;
  lblTitle_->setFrame(title);
}

double VZToStoreOrHomeGoodsCell::rowHeightForObject(const std::shared_ptr<kit::Object>&, double) {
  return heightBelowPicture(66);
}
