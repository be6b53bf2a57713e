/*
 * Lays out a row with a round shop logo and the shop's name, and fills it from a booked item. The
 * two views are made once without their final places; each layout pass centres them for the row's
 * current height, and each filling replaces both the picture and the text.
 */
#include "order/commit/VZCommitOrderShopInfoCell.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/images/WebImageViews.h"
#include "service/VZInterface.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZMantleStoreItem.h"

void VZCommitOrderShopInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  shopIconImageView_ = kit::make<kit::ImageView>();
  shopIconImageView_->initWithFrame({0, 0, 32, 32});
  // Half of the 32-point side makes the square a circle; the clipping is needed for the picture
  // itself to be cut to it.
  shopIconImageView_->layer()->setCornerRadius(16);
  shopIconImageView_->setClipsToBounds(true);
  contentView()->addSubview(shopIconImageView_);
  shopNameLabel_ = vzlabel::make({}, 14, 0x666666);
  contentView()->addSubview(shopNameLabel_);
}

void VZCommitOrderShopInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect box = contentView()->bounds();
  const double middle = box.size.height / 2;
  shopIconImageView_->setFrame({15, middle - 16, 32, 32});
  const double left = 15 + 32 + 10;
  // The name starts at 57 and ends 15 before the edge, 248 wide in a row of 320. A row too narrow
  // for that gives 0 instead of a negative width.
  shopNameLabel_->setFrame({left, middle - 7.5, std::max(0.0, box.size.width - 15 - left), 15});
}

void VZCommitOrderShopInfoCell::assigmentCommitOrderShopInfoCellWith(const std::shared_ptr<VZSubscribeListItem>& item) {
  const auto store = item ? item->store_info : nullptr;
  const std::string logo = store && store->extinfo ? store->extinfo->logo.value_or("") : "";
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  auto placeholder = vzscreenscale::scaledResource("3tag_shop_default");
  if (logo.empty()) {
    // A load begun for the shop this cell showed before could otherwise finish later and cover the
    // placeholder.
    lq::cancelCurrentImageLoad(*shopIconImageView_);
    shopIconImageView_->setImage(placeholder);
  } else {
    lq::setImageWithURL(shopIconImageView_, base + logo + "_40_40", placeholder);
  }
  shopNameLabel_->setText(store ? store->store_name.value_or("") : "");
}
