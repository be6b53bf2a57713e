/*
 * Fills and lays out one goods card. Filling sets the texts, the picture and the marks, and turns
 * the booking status and the distance text into three values: titleInset_, distanceWidth_ and
 * storeNextToHome_. layoutSubviews then works out the frames from these and the cell's width, so
 * code that changes one of them must ask for a new layout. The views are made in initWithFrame,
 * which has to run before a fill.
 */
#include "home/VZGoodsListCell.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/images/WebImageViews.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr double kMarkWidth = 19;
constexpr double kMarkHeight = 12;
constexpr double kEdge = 5;

std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, const kit::Font& font, int64_t colour,
                                  kit::TextAlignment alignment = kit::TextAlignment::Left) {
  auto l = vzfeed::child<kit::Label>(parent);
  l->setFont(font);
  l->setTextColor(colorWithHex(colour));
  l->setTextAlignment(alignment);
  l->setBackgroundColor(kit::Color::whiteColor());
  return l;
}

std::shared_ptr<kit::ImageView> mark(const std::shared_ptr<kit::View>& parent, const char* image) {
  auto v = vzfeed::child<kit::ImageView>(parent);
  v->setImage(kit::Image::imageNamed(image));
  v->setBackgroundColor(kit::Color::whiteColor());
  return v;
}

}  // namespace

void VZGoodsListCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setUpViews();
  makeConstraints();
}

void VZGoodsListCell::setUpViews() {
  setBackgroundColor(kit::Color::whiteColor());
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  content->layer()->setCornerRadius(2);
  content->layer()->setBorderWidth(0.5);
  content->layer()->setBorderColor(colorWithHex(0xE9E9E9));
  content->setClipsToBounds(true);

  goodsImageView_ = vzfeed::child<kit::ImageView>(content);
  goodsImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  goodsImageView_->setClipsToBounds(true);
  goodsImageView_->setOpaque(true);
  goodsImageView_->setBackgroundColor(kit::Color::whiteColor());
  goodsNameLabel_ = label(content, vzfont::appFont(13), 0x3C3C3C);
  goodsNameLabel_->setOpaque(true);
  storeIcon_ = mark(content, "tostore");
  homeIcon_ = mark(content, "tohome");
  storeNameLabel_ = label(content, vzfont::appFont(11), 0x999999);
  distanceLabel_ = label(content, vzfont::appFont(11), 0x999999, kit::TextAlignment::Right);
  priceLabel_ = label(content, kit::Font::system(14), 0xFF4770);
  numberOfOrderLabel_ = label(content, vzfont::appFont(11), 0x666666, kit::TextAlignment::Right);
}

void VZGoodsListCell::makeConstraints() {
  titleInset_ = kEdge;
  distanceWidth_ = 60;
  storeNextToHome_ = false;
  setNeedsLayout();
}

void VZGoodsListCell::configGoodsListCellWith(const std::shared_ptr<VZSubscribeListItem>& goods) {
  // A null goods takes the same path as an empty one, so a reused cell is cleared instead of
  // keeping the old texts; the price then reads as zero.
  static const VZSubscribeListItem kNone;
  const VZSubscribeListItem& g = goods ? *goods : kNone;

  // The picture of this goods only: without one the view is cleared, not left with the last.
  const VZMantleImageItem* first = nullptr;
  // The first entry of the list may itself be null, hence the second check below. The raw pointer
  // is used just within this call.
  if (g.goods_info && !g.goods_info->image_info_list.empty()) first = g.goods_info->image_info_list.front().get();
  if (first && first->imageUrl) {
    lq::setImageWithURL(goodsImageView_, *first->imageUrl, nullptr, lq::WebImageRetryFailed);
  } else {
    // A download begun for the goods shown before must be stopped, or its picture could arrive
    // later in this cell.
    lq::cancelCurrentImageLoad(*goodsImageView_);
    goodsImageView_->setImage(nullptr);
  }

  goodsNameLabel_->setText(g.goods_title.value_or(""));
  storeNameLabel_->setText(g.store_name.value_or(""));
  setDistanceLabelWith(g);
  priceLabel_->setText("￥" + vzmoney::yuanText(g.discount_price.value_or(0)));

  // A missing count reads as none: the label never shows "(null)".
  const int64_t sales = g.sales_num.value_or(0);
  numberOfOrderLabel_->setHidden(sales == 0);
  numberOfOrderLabel_->setText(sales == 0 ? "" : std::to_string(sales) + "人预约");

  // Marks by where the goods can be booked; an unknown status shows none, as 0 does.
  const int64_t status = g.subcribe_status;
  // Status 1 is the shop, 2 the home and 3 both, so 3 passes the two tests.
  const bool atShop = status == 1 || status == 3;
  const bool atHome = status == 2 || status == 3;
  storeIcon_->setHidden(!atShop);
  homeIcon_->setHidden(!atHome);
  storeNextToHome_ = atShop && atHome;
  // Room kept free at the right of the title: 5 + 19 + 3 + 19 + 5 = 51 with both marks, 29 with
  // one, 5 with none. The sums must match the mark frames in layoutSubviews, or the title would
  // run into the marks.
  titleInset_ = storeNextToHome_     ? kEdge + kMarkWidth + 3 + kMarkWidth + 5
                : (atShop || atHome) ? kEdge + kMarkWidth + 5
                                     : kEdge;
  setNeedsLayout();
}

void VZGoodsListCell::setDistanceLabelWith(const VZSubscribeListItem& goods) {
  std::optional<std::string> text;
  if (goods.store_latitude && goods.store_longitude)
    text = VZLocationModel::shareIntance()->distanceTextWithLa(*goods.store_latitude, *goods.store_longitude);
  if (text) {
    distanceLabel_->setText(*text);
    // Measured with a width limit too large to matter, so the result is the text's full width; 3
    // points are added as slack. The label's font must be set by then.
    distanceWidth_ = VZStringUtil::getSizeWith(*text, distanceLabel_->font(), {1e9, 11}).width + 3;
  } else {
    distanceLabel_->setText("");
    distanceWidth_ = 0;
  }
  setNeedsLayout();
}

// With w = 150 the picture takes 150 by 150, the marks start at y = 155, the shop line at 172 and
// the price line at 189. With both marks the home one stands at x = 126 and the shop one at 104,
// while the title ends at 99.
void VZGoodsListCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  contentView()->setFrame(bounds());
  const double w = bounds().size.width;
  goodsImageView_->setFrame({0, 0, w, w});
  const double markTop = w + kEdge;
  goodsNameLabel_->setFrame({kEdge, markTop, w - kEdge - titleInset_, 13});
  const double homeX = w - kEdge - kMarkWidth;
  homeIcon_->setFrame({homeX, markTop, kMarkWidth, kMarkHeight});
  // Alone, the shop mark takes the right edge; with the home mark it stands 3 points left of it.
  storeIcon_->setFrame({storeNextToHome_ ? homeX - 3 - kMarkWidth : homeX, markTop, kMarkWidth, kMarkHeight});

  const double storeTop = markTop + 13 + 4;
  const double distanceX = w - kEdge - distanceWidth_;
  distanceLabel_->setFrame({distanceX, storeTop, distanceWidth_, 11});
  // The shop's name runs under the distance label by 5 points, as the two have always overlapped.
  storeNameLabel_->setFrame({kEdge, storeTop, distanceX + 5 - kEdge, 11});

  const double priceTop = storeTop + 11 + 6;
  const double half = (w - 2 * kEdge - 3) / 2;
  priceLabel_->setFrame({kEdge, priceTop, half, 13});
  // Centres the 11-point label on the 13-point price: 6.5 - 5.5 puts it 1 point lower.
  numberOfOrderLabel_->setFrame({kEdge + half + 3, priceTop + 13.0 / 2 - 11.0 / 2, half, 11});
}
