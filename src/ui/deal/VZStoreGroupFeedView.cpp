/*
 * Shows one deal as a picture with its texts, prices and buyer count. setUp creates the subviews
 * without frames and must run once, before the others; fillObject stores the deal, sets the texts
 * and asks for layout; layoutSubviews measures those texts and places everything from left to
 * right, each frame derived from the one before. The name flag picks between two arrangements, one
 * with shop name and distance and one with the deal's text alone, and it also changes spacing,
 * widths and when buyers are shown.
 */
#include "ui/deal/VZStoreGroupFeedView.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "service/location/VZLocationModel.h"
#include "service/location/VZShopDistance.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZShopProfileItem.h"

namespace {

// Both the frame set in layoutSubviews and the height reported to the grid use this, so card and
// row agree.
constexpr double kCardHeight = 101;

std::shared_ptr<kit::ImageView> imageView() {
  auto v = kit::make<kit::ImageView>();
  v->initWithFrame({});
  return v;
}

}  // namespace

void VZStoreGroupFeedView::setUp() {
  groupImage_ = imageView();
  lblName_ = CreateWidget::createLabelWith({}, 14, std::nullopt, colorWithHex(0x3C3C3C));
  lblDistance_ = CreateWidget::createLabelWith({}, 12, std::nullopt, colorWithHex(0x999999));
  lblDistance_->setTextAlignment(kit::TextAlignment::Right);
  lblInfo_ = CreateWidget::createLabelWith({}, 13.5, std::nullopt, colorWithHex(0x999999));
  lblInfo_->setNumberOfLines(0);
  lblNewPrice_ = CreateWidget::createLabelWith({}, 13.5, std::nullopt, colorWithHex(0xFF4770));
  lblNewPrice_->setTextAlignment(kit::TextAlignment::Left);
  lblOldPrice_ = CreateWidget::createLabelWith({}, 12, std::nullopt, colorWithHex(0x666666));
  lblBuyNum_ = CreateWidget::createLabelWith({}, 10, std::nullopt, colorWithHex(0x999999));
  lineView_ = vzview::filled({}, colorWithHex(0xCCCCCC));
  priceImage_ = imageView();
  oldPriceImage_ = imageView();
  middleLine_ = vzview::filled({}, colorWithHex(0x666666));
  // Later views are drawn over earlier ones, so middleLine_ comes last to cross the old price.
  for (const std::shared_ptr<kit::View>& v : std::initializer_list<std::shared_ptr<kit::View>>{
           groupImage_, lblName_, lblDistance_, lblInfo_, lblNewPrice_, lblOldPrice_, lblBuyNum_, lineView_,
           priceImage_, oldPriceImage_, middleLine_})
    addSubview(v);
  setBackgroundColor(kit::Color::whiteColor());
}

void VZStoreGroupFeedView::fillObject(const std::shared_ptr<kit::Object>& object, int64_t index) {
  (void)index;
  // An object of another type gives null as well; the texts then stay as they were and item_ is
  // empty.
  item_ = std::dynamic_pointer_cast<VZCouponsItem>(object);
  if (!item_) return;
  auto cover = kit::make<VZImageItem>();
  cover->setImageid(item_->coupons_cover);
  if (item_->coupons_cover) {
    // The picture may arrive after the card was replaced, so the callback holds the card weakly.
    auto weak = weakSelf<VZStoreGroupFeedView>();
    imageWithUrlStr(groupImage_, cover->getLittleImageURL(), nullptr, nullptr,
                    kit::guard(weak, [this](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool,
                                            const std::string&) {
                      // A failed load leaves the present picture in place.
                      if (image) groupImage_->setImage(image);
                    }));
  }
  const auto& shop = item_->store_info;
  if (isShowName_ && shop) {
    lblName_->setText(shop->store_name.value_or(""));
    // A distance needs both coordinates; with one absent the label is left alone.
    if (shop->store_longitude && shop->store_latitude)
      lblDistance_->setText(vzshopdistance::measured(VZLocationModel::shareIntance()->getUserLocationDistanceWithLa(
          *shop->store_latitude, *shop->store_longitude)));
  }
  lblInfo_->setText(item_->coupons_name.value_or(""));
  priceImage_->setImage(kit::Image::imageNamed("3tagGroupMoney.png"));
  // An absent price is passed on as 0.
  lblNewPrice_->setText(vzmoney::yuanText(item_->real_price.value_or(0)));
  lblOldPrice_->setText(vzmoney::yuanText(item_->market_price.value_or(0)));
  setNeedsLayout();
}

void VZStoreGroupFeedView::layoutSubviews() {
  // The width comes from the screen, not from the parent: 320 gives 304. The frame set here
  // overrides any width given from outside.
  const double w = kit::Screen::main().bounds().size.width - 16;
  auto frame = this->frame();
  setFrame({frame.origin.x, frame.origin.y, w, kCardHeight});
  const bool named = isShowName_;
  const std::string newPrice = lblNewPrice_->text(), oldPrice = lblOldPrice_->text();

  groupImage_->setFrame({0, 10, 101, 83});
  groupImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  groupImage_->setClipsToBounds(true);
  const double textLeft = groupImage_->frame().maxX() + 13;
  lblName_->setHidden(!named);
  lblDistance_->setHidden(!named);
  kit::Rect info;
  if (named) {
    groupImage_->setBackgroundColor(kit::Color::clearColor());
    lblName_->setFrame({textLeft, 14, 120, 20});
    lblDistance_->setFrame({w - 8 - 100, 16, 100, 14});
    // The named layout has a fixed text box from 41 to 77, so the price mark lands at 82; the
    // other one grows with its text and leaves 20 points below it.
    info = {textLeft, lblName_->frame().maxY() + 7, 190, 36};
    lblInfo_->setTextColor(colorWithHex(0x999999));
  } else {
    const double h = std::ceil(VZStringUtil::getLabelHeight(lblInfo_->text(), lblInfo_->font(), 200));
    info = {textLeft, 20, 190, h};
    lblInfo_->setTextColor(colorWithHex(0x666666));
  }
  lblInfo_->setFrame(info);

  priceImage_->setFrame({info.origin.x + 2, info.maxY() + (named ? 5 : 20), 9, 12});
  double newWidth = VZStringUtil::getLabelLength(newPrice, lblNewPrice_->font(), 18);
  // The cap keeps the old price from being pushed too far right: the new price starts at 130 and
  // ends by 190, so the gray mark starts at 194 at the latest.
  if (named) newWidth = std::min(std::ceil(newWidth), 60.0);
  lblNewPrice_->setFrame({priceImage_->frame().maxX() + 5, priceImage_->frame().origin.y - 3, newWidth, 18});
  const auto& price = lblNewPrice_->frame();
  oldPriceImage_->setFrame({price.maxX() + 4, price.origin.y + 4, 7, 9});
  oldPriceImage_->setImage(kit::Image::imageNamed("3tag_money_gray.png"));
  const auto& mark = oldPriceImage_->frame();
  double oldWidth = VZStringUtil::getLabelLength(oldPrice, lblOldPrice_->font(), 16);
  if (named) oldWidth = std::ceil(oldWidth);
  lblOldPrice_->setFrame({mark.maxX() + 2, mark.origin.y - 3, oldWidth, 16});
  // The strike runs from 2 points before the gray mark to 4 past the old price: a mark at 194 and
  // a text 40 wide give a line from 192 to 247.
  middleLine_->setFrame(
      {mark.origin.x - 2, mark.origin.y + mark.size.height / 2, mark.size.width + oldWidth + 2 + 6, 1});

  const int64_t buyers = item_ ? item_->buy_instance_amount.value_or(0) : 0;
  // With the shop name shown, buyers appear from 10 on; without it, any count but 0 is shown.
  lblBuyNum_->setHidden(named ? buyers < 10 : buyers == 0);
  if (!lblBuyNum_->isHidden()) {
    lblBuyNum_->setText(std::to_string(buyers) + "人购买");
    double bw = VZStringUtil::getLabelLength(lblBuyNum_->text(), vzfont::appFont(12), 18);
    if (named) bw = std::ceil(bw);
    // The width is taken off the right side to keep an 8 point margin: w = 304 and bw = 50 put the
    // label at 246.
    lblBuyNum_->setFrame({w - 8 - bw, price.origin.y, bw, 17});
  }
  lineView_->setFrame({0, kCardHeight - 0.5, w, 0.5});

  // Sold out is decided last: a stock below 1 hides the buyers; an absent stock never sells out.
  if (item_ && item_->coupons_stock && *item_->coupons_stock < 1) {
    lblBuyNum_->setHidden(true);
    soldOutImage()->setHidden(false);
  } else if (soldOutImage_) {
    // The mark is only hidden, not removed, so it can be shown again without being rebuilt.
    soldOutImage_->setHidden(true);
  }
}

// Created on first need. It is placed from the card's width and the new price's frame, so both
// must be laid out before the first call; later calls return it without moving it.
const std::shared_ptr<kit::ImageView>& VZStoreGroupFeedView::soldOutImage() {
  if (!soldOutImage_) {
    soldOutImage_ = vzview::picture({frame().size.width - 60, lblNewPrice_->frame().origin.y + 2, 55, 19},
                                    kit::Image::imageNamed("sold_out_list.png"));
    addSubview(soldOutImage_);
  }
  return soldOutImage_;
}

double VZStoreGroupFeedView::rowHeightForObject(const std::shared_ptr<kit::Object>&, double) {
  return kCardHeight;
}
