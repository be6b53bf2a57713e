/*
 * Draws one deal as a table row in two steps: fillObject puts texts and pictures into the views,
 * then layoutSubviews sets fonts, colours and frames from the cell width and those texts. The two
 * display flags steer both steps, so they have to be set before fillObject. The frames form a
 * chain from the cover through the shop name and deal name to the prices, so moving one shifts
 * those after it.
 */
#include "deal/VZGetGrouponCell.h"

#include <algorithm>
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
#include "kit/text/Text.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZShopProfileItem.h"

namespace {

std::shared_ptr<kit::ImageView> newImageView() {
  auto v = kit::make<kit::ImageView>();
  v->initWithFrame({});
  return v;
}

}  // namespace

// Creates the views with empty frames, since their places depend on the cell width and the texts.
// The sold-out stamp is left out here and made on demand.
void VZGetGrouponCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  groupImage_ = newImageView();
  lblInfo_ = CreateWidget::createLabelWith({}, 12, std::nullopt, std::nullopt);
  lblInfo_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  lblNewPrice_ = CreateWidget::createLabelWith({}, 12, std::nullopt, std::nullopt);
  oldPriceImage_ = newImageView();
  middleLine_ = kit::make<kit::View>();
  middleLine_->initWithFrame({});
  lblOldPrice_ = CreateWidget::createLabelWith({}, 12, std::nullopt, std::nullopt);
  lblBuyNum_ = CreateWidget::createLabelWith({}, 12, std::nullopt, std::nullopt);
  lblBuyNum_->setTextAlignment(kit::TextAlignment::Right);
  lblName_ = CreateWidget::createLabelWith({}, 12, std::nullopt, std::nullopt);
  lblName_->setBackgroundColor(kit::Color::clearColor());
  lblName_->setNumberOfLines(1);
  lblName_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  lblDistance_ = CreateWidget::createLabelWith({}, 12, std::nullopt, std::nullopt);
  lblDistance_->setBackgroundColor(kit::Color::clearColor());
  lineView_ = kit::make<kit::View>();
  lineView_->initWithFrame({});
  priceImage_ = newImageView();
  for (const std::shared_ptr<kit::View>& v : std::initializer_list<std::shared_ptr<kit::View>>{
           groupImage_, lblInfo_, lblNewPrice_, oldPriceImage_, middleLine_, lblOldPrice_, lblBuyNum_, lblName_,
           lblDistance_, lineView_, priceImage_})
    content->addSubview(v);
  setBackgroundColor(kit::Color::whiteColor());
}

// Stores the deal even when it is null, so that the next layout does not work with the previous
// one. A filled cell asks for a new layout at the end, because the widths follow from the new
// texts.
void VZGetGrouponCell::fillObject(const std::shared_ptr<VZCouponsItem>& item, int64_t index) {
  (void)index;
  item_ = item;
  if (!item_) return;
  auto cover = kit::make<VZImageItem>();
  cover->setImageid(item_->coupons_cover);
  // The callback holds the cell weakly and leaves the picture alone when loading gives no image.
  if (item_->coupons_cover)
    imageWithUrlStr(groupImage_, cover->getLittleImageURL(), nullptr, nullptr,
                    kit::guard(weakSelf<VZGetGrouponCell>(), [this](kit::ImagePtr image, std::optional<kit::Error>,
                                                                    lq::ImageCacheType, bool, const std::string&) {
                      if (image) groupImage_->setImage(image);
                    }));
  priceImage_->setImage(kit::Image::imageNamed("3tagGroupMoney.png"));
  lblNewPrice_->setText(vzmoney::yuanText(item_->real_price.value_or(0)));
  oldPriceImage_->setImage(kit::Image::imageNamed("3tag_money_gray.png"));
  lblOldPrice_->setText(vzmoney::yuanText(item_->market_price.value_or(0)));
  const auto& shop = item_->store_info;
  // The shop's ready-made distance goes in first; with isShowDis_ set, getDistance below
  // overwrites it if the shop has both coordinates, otherwise it stays.
  if (isShowName_ && shop) {
    if (shop->store_name) lblName_->setText(*shop->store_name);
    if (shop->distance) lblDistance_->setText(*shop->distance);
  }
  if (item_->coupons_name) lblInfo_->setText(*item_->coupons_name);
  if (isShowDis_) getDistance();
  setNeedsLayout();
}

void VZGetGrouponCell::getDistance() {
  const auto shop = item_ ? item_->store_info : nullptr;
  if (!shop || !shop->store_longitude || !shop->store_latitude) return;
  const double metres =
      VZLocationModel::shareIntance()->getUserLocationDistanceWithLa(*shop->store_latitude, *shop->store_longitude);
  lblDistance_->setText(VZLocationModel::distanceText(metres));
}

// The deal works out the height itself, so a change to the layout below has to be matched in its
// getRowHeight.
double VZGetGrouponCell::getHotInfoHeight(const VZCouponsItem& item, bool showName) {
  return item.getRowHeight(showName);
}

void VZGetGrouponCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width, h = bounds().size.height;
  groupImage_->setFrame({8, 10, 101, 83});
  groupImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  groupImage_->setClipsToBounds(true);
  lblInfo_->setBackgroundColor(kit::Color::clearColor());
  lblInfo_->setTextColor(colorWithHex(0x666666));
  lineView_->setHidden(false);
  lineView_->setFrame({8, h - 0.5, w, 0.5});
  lineView_->setBackgroundColor(colorWithHex(0xDFDFDF));

  const auto& cover = groupImage_->frame();
  // The cover ends at 8 + 101 = 109, so the texts start at 122.
  const double textLeft = cover.maxX() + 13;
  // The deal name is measured on its first 39 characters (52 without the shop line).
  std::string name = item_ ? item_->coupons_name.value_or("") : "";
  // Only the measured copy is cut; the label keeps the whole name, and its limit of 3 or 4 lines
  // trims what is drawn.
  const int64_t cut = isShowName_ ? 39 : 52;
  if (kit::text::length(name) > cut) name = kit::text::prefix(name, cut);
  lblName_->setHidden(!isShowName_);
  if (isShowName_) {
    lblInfo_->setFont(vzfont::appFont(12));
    lblInfo_->setNumberOfLines(3);
    lblName_->setTextColor(colorWithHex(0x333333));
    lblName_->setFont(vzfont::appFont(15));
    lblName_->setBackgroundColor(kit::Color::whiteColor());
    lblDistance_->setHidden(!isShowDis_);
    if (isShowDis_) {
      // The name stops where the distance begins: in a cell 320 wide it gets 320 - 101 - 8 - 68 =
      // 143 and runs from 122 to 265, and the distance starts at 320 - 55 = 265.
      lblName_->setFrame({textLeft, 12, w - cover.size.width - cover.origin.x - 68, 15});
      lblDistance_->setFrame({w - 55, lblName_->frame().origin.y + 2, 50, 14});
      lblDistance_->setFont(vzfont::appFont(11));
      lblDistance_->setTextColor(colorWithHex(0x999999));
      lblDistance_->setBackgroundColor(kit::Color::whiteColor());
      lblDistance_->setTextAlignment(kit::TextAlignment::Right);
    } else {
      // Without a distance the name may run on to 5 points from the right edge: in a cell 320 wide
      // it gets 193 and ends at 315.
      lblName_->setFrame({textLeft, 12, w - cover.size.width - cover.origin.x - 18, 15});
    }
    const double measured = VZStringUtil::getLabelHeight(name, lblInfo_->font(), 195);
    lblInfo_->setFrame({textLeft, lblName_->frame().maxY() + 7, 195, measured});
  } else {
    lblDistance_->setHidden(true);
    lblInfo_->setFont(vzfont::appFont(14));
    lblInfo_->setNumberOfLines(4);
    const double measured = VZStringUtil::getLabelHeight(name, lblInfo_->font(), 195);
    lblInfo_->setFrame({textLeft, 14, 195, measured});
  }

  // The price row sits 10 below the deal name but no higher than 77, which keeps it level for
  // short names. With the shop line the deal name starts at 12 + 15 + 7 = 34, so a height of 20
  // gives 64 and the row stays at 77, while a height of 40 puts it at 84.
  const double top = std::max(lblInfo_->frame().maxY() + 10, 77.0);
  priceImage_->setFrame({lblInfo_->frame().origin.x + 2, top, 9, 12});
  lblNewPrice_->setFont(vzfont::appFont(16.5));
  lblNewPrice_->setTextColor(colorWithHex(0xFF4770));
  lblNewPrice_->setTextAlignment(kit::TextAlignment::Left);
  lblNewPrice_->setBackgroundColor(kit::Color::clearColor());
  // Widths are rounded up to whole points: a frame a fraction narrower than its text cuts it.
  const double priceWidth = std::ceil(VZStringUtil::getLabelLength(lblNewPrice_->text(), lblNewPrice_->font(), 18));
  lblNewPrice_->setFrame({priceImage_->frame().maxX() + 1.5, priceImage_->frame().origin.y - 1.5, priceWidth, 16});
  const auto& price = lblNewPrice_->frame();
  oldPriceImage_->setFrame({price.maxX() + 5, price.origin.y + 4, 7, 9});
  lblOldPrice_->setTextColor(colorWithHex(0x999999));
  lblOldPrice_->setFont(vzfont::appFont(12));
  const double oldWidth = kit::Device::current().systemVersionNumber() < 7
                              ? 0
                              : std::ceil(VZStringUtil::getLabelLength(lblOldPrice_->text(), lblNewPrice_->font(), 18));
  const auto& mark = oldPriceImage_->frame();
  lblOldPrice_->setFrame({mark.maxX() + 2, price.origin.y + 1.5, oldWidth, 16});
  middleLine_->setBackgroundColor(colorWithHex(0x999999));
  // The strike line starts 1 point left of the mark, at half its height, so that it crosses the
  // mark and the price in one stroke.
  middleLine_->setFrame({mark.origin.x - 1, mark.origin.y + mark.size.height / 2, mark.size.width + oldWidth - 5, 1});

  const int64_t buyers = item_ ? item_->buy_instance_amount.value_or(0) : 0;
  lblBuyNum_->setHidden(buyers == 0);
  if (buyers != 0) {
    lblBuyNum_->setText(std::to_string(buyers) + "人抢购");
    const double bw = std::ceil(VZStringUtil::getLabelLength(lblBuyNum_->text(), vzfont::appFont(12), 18));
    // Anchored on the right: the frame ends 5 points before the edge and grows to the left with
    // the number.
    lblBuyNum_->setFrame({w - 5 - bw, price.origin.y + 2, bw, 17});
    lblBuyNum_->setFont(vzfont::appFont(11));
    lblBuyNum_->setTextColor(colorWithHex(0x999999));
    lblBuyNum_->setTextAlignment(kit::TextAlignment::Right);
  }
  // An absent stock never sells out; a stock below 1 hides the buyers and shows the stamp.
  if (item_ && item_->coupons_stock && *item_->coupons_stock < 1) {
    // This comes after the buyers' block so that it wins for a deal with buyers but no stock left.
    lblBuyNum_->setHidden(true);
    soldOutImage()->setHidden(false);
  } else if (soldOutImage_) {
    // Tests the field instead of calling the getter, so a row that is not sold out does not create
    // a stamp just to hide it.
    soldOutImage_->setHidden(true);
  }
}

// The frame is worked out once, from the cell width and the place of the new price, so the first
// call has to come after the price is laid out, as it does in layoutSubviews.
const std::shared_ptr<kit::ImageView>& VZGetGrouponCell::soldOutImage() {
  if (!soldOutImage_) {
    soldOutImage_ = vzview::picture({bounds().size.width - 60, lblNewPrice_->frame().origin.y + 2, 55, 19},
                                    kit::Image::imageNamed("sold_out_list.png"));
    contentView()->addSubview(soldOutImage_);
  }
  return soldOutImage_;
}

// fillObject writes the shop name, distance and deal name only when they are present, so without
// this clearing a reused cell would show those of the previous deal.
void VZGetGrouponCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  for (const auto& l : {lblBuyNum_, lblNewPrice_, lblOldPrice_, lblName_, lblDistance_}) l->setText("");
  lblInfo_->setText("");
  priceImage_->setImage(nullptr);
  groupImage_->setImage(nullptr);
  // Stays hidden until the next layoutSubviews shows it again.
  lineView_->setHidden(true);
  if (soldOutImage_) soldOutImage_->setHidden(true);
}
