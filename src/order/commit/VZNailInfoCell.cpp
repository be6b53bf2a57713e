/*
 * Shows a goods item as a picture, a name and a discount price behind a fixed caption.
 * Initialisation creates the views and measures the caption, filling writes the item's values
 * straight into the views without keeping the item, and layout places everything from the content
 * view's current width.
 */
#include "order/commit/VZNailInfoCell.h"

#include <cmath>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/images/WebImageViews.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {
constexpr const char* kPriceTip = "价格：";
}  // namespace

void VZNailInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  goodsImageView_ = vzfeed::child<kit::ImageView>(content);
  goodsImageView_->setClipsToBounds(true);
  goodsImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  goodsImageView_->setAutoresizingMask(kit::AutoresizingFlexibleWidth);
  goodsNameLabel_ = vzfeed::label(content, {}, 14, 0x333333);
  goodsNameLabel_->setBackgroundColor(kit::Color::clearColor());
  goodsNameLabel_->setNumberOfLines(1);
  priceTipLabel_ = vzfeed::label(content, {}, 12, 0x999999);
  discountPriceLabel_ = vzfeed::label(content, {}, 12, 0xFF4770);
  rightArrowImageView_ = vzfeed::child<kit::ImageView>(content);
  makeContraints();
}

void VZNailInfoCell::makeContraints() {
  // The caption is constant, so one measurement serves every layout. The font size here has to
  // stay equal to that of priceTipLabel_, or the price will sit too close or too far away.
  tipWidth_ = VZStringUtil::getSizeWith(kPriceTip, vzfont::appFont(12), {1e9, 15}).width;
  setNeedsLayout();
}

void VZNailInfoCell::assigmentNailInfoCellWith(const std::shared_ptr<VZSubscribeListItem>& goods) {
  // A null item is shown as an empty name and a zero price.
  static const VZSubscribeListItem kNone;
  const VZSubscribeListItem& g = goods ? *goods : kNone;
  if (g.goods_info && !g.goods_info->image_info_list.empty() && g.goods_info->image_info_list.front()) {
    const auto& first = *g.goods_info->image_info_list.front();
    lq::setImageWithURL(goodsImageView_, imageBaseAddress() + first.imageid.value_or("(null)") + "_300_300", nullptr);
  }
  goodsNameLabel_->setText(g.goods_title.value_or(""));
  priceTipLabel_->setText(kPriceTip);
  discountPriceLabel_->setText("￥" + vzmoney::yuanText(g.discount_price.value_or(0)));
}

void VZNailInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect c = contentView()->bounds();
  const kit::Rect picture{15, 12, 61, 61};
  goodsImageView_->setFrame(picture);
  const double titleX = picture.origin.x + picture.size.width + 13;
  const double titleY = picture.origin.y + 5;
  // The name starts at x 89, so a 320 wide content view leaves it 216. The clamp prevents a
  // negative width when the view is narrower than the fixed parts, for instance before it has been
  // given a size.
  goodsNameLabel_->setFrame({titleX, titleY, std::max(0.0, c.size.width - 15 - titleX), 15});
  const double tipY = titleY + 15 + 23;
  priceTipLabel_->setFrame({titleX, tipY, tipWidth_, 15});
  const double priceX = titleX + tipWidth_;
  // Stops 35 short of the right edge, exactly where the arrow's frame begins, so a long price
  // cannot run under it.
  discountPriceLabel_->setFrame({priceX, tipY, std::max(0.0, c.size.width - 35 - priceX), 15});
  rightArrowImageView_->setFrame({c.size.width - 15 - 20, (c.size.height - 20) / 2, 20, 20});
}
