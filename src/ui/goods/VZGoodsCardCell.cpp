/*
 * Builds, fills and lays out a goods card: square picture, title, shop name with distance, price
 * and booking count. A set-up method creates the views, a fill stores the goods and sets the
 * texts, and the layout it requests measures those texts to place everything. lblTitle_ doubles as
 * the sign that the views exist; fill, reuse and layout check it before touching them. The
 * distance is worked out during layout, not during the fill.
 */
#include "ui/goods/VZGoodsCardCell.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "lq/images/ImageDownloader.h"
#include "lq/images/WebImageViews.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"

namespace {

constexpr double kMarkWidth = 18, kMarkHeight = 12;

std::shared_ptr<kit::Label> label(const kit::Font& font, int64_t colour,
                                  kit::TextAlignment alignment = kit::TextAlignment::Left) {
  auto l = vzlabel::make({}, font, colorWithHex(colour));
  l->setTextAlignment(alignment);
  return l;
}

std::shared_ptr<kit::ImageView> picture(const char* name) {
  return vzview::picture({}, kit::Image::imageNamed(name));
}

}  // namespace

double VZGoodsCardCell::textWidth(double measured) {
  // Rounds up, because a label even a fraction narrower than its text would cut it: 41.2 becomes
  // 42.
  return std::ceil(measured);
}

void VZGoodsCardCell::styleAsCard(kit::View& v) {
  v.setBackgroundColor(kit::Color::whiteColor());
  v.layer()->setCornerRadius(2);
  v.layer()->setBorderWidth(0.5);
  v.layer()->setBorderColor(colorWithHex(0xE9E9E9));
  v.setClipsToBounds(true);
}

// Only creates the views; adding them to a parent is left to the caller. Without marks,
// goodsOrderHome_ and goodsOrderStore_ stay null, and placeMarks must not be called then.
void VZGoodsCardCell::makeViews(const kit::Font& priceFont, double numberSize, bool marks) {
  goodsImage_ = kit::make<VZCustomImageView>();
  goodsImage_->initWithFrame({});
  goodsImage_->setBackgroundColor(kit::Color::whiteColor());
  lblTitle_ = label(vzfont::appFont(13), 0x3C3C3C);
  lblName_ = label(vzfont::appFont(11), 0x999999);
  priceImage_ = picture("3tagGroupMoney.png");
  lblPrice_ = label(priceFont, 0xFF4770);
  lblNum_ = label(vzfont::appFont(numberSize), 0x666666);
  if (marks) {
    goodsOrderHome_ = picture("tohome");
    goodsOrderStore_ = picture("tostore");
  }
  distanceLabel_ = label(vzfont::appFont(11), 0x999999, kit::TextAlignment::Right);
}

void VZGoodsCardCell::setupOnCard(bool marks) {
  styleAsCard(*this);
  makeViews(vzfont::appFont(13), 10, marks);
  goodsImage_->setClipsToBounds(true);
  activityImageView_ = picture("star_activity");
  // The order of adding is the drawing order: the activity picture comes last because it overlaps
  // the goods picture. The casts give the list one element type.
  for (const auto& v :
       {std::static_pointer_cast<kit::View>(goodsImage_), std::static_pointer_cast<kit::View>(lblTitle_),
        std::static_pointer_cast<kit::View>(lblName_), std::static_pointer_cast<kit::View>(priceImage_),
        std::static_pointer_cast<kit::View>(lblPrice_), std::static_pointer_cast<kit::View>(lblNum_)})
    addSubview(v);
  if (marks) {
    addSubview(goodsOrderHome_);
    addSubview(goodsOrderStore_);
  }
  addSubview(distanceLabel_);
  addSubview(activityImageView_);
}

void VZGoodsCardCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                         int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  // Another kind of object leaves goodsItem_ null, which the rest of the fill and
  // getDistanceWithLocation treat as no goods.
  goodsItem_ = std::dynamic_pointer_cast<VZSubscribeListItem>(object);
  if (!lblTitle_) return;
  if (const auto* g = goodsItem_.get()) {
    lblTitle_->setText(g->goods_title.value_or(""));
    lblName_->setText(g->store_name.value_or(""));
    lblPrice_->setText(vzmoney::yuanText(g->discount_price.value_or(0)));
    // A missing count is no booking: the label never reads "(null)人预约".
    const int64_t sales = g->sales_num.value_or(0);
    lblNum_->setHidden(sales == 0);
    if (sales != 0) lblNum_->setText(std::to_string(sales) + "人预约");
    // Points into the list owned by goodsItem_, so it holds only while the item does. Only the
    // first picture is used.
    const VZMantleImageItem* first = nullptr;
    if (g->goods_info && !g->goods_info->image_info_list.empty()) first = g->goods_info->image_info_list.front().get();
    const std::string url = first ? pictureURL(*first) : std::string();
    if (!url.empty()) {
      lq::setImageWithURL(goodsImage_, url, nullptr, lq::WebImageRetryFailed);
    } else {
      // This goods has no picture: the card must not keep the one of the goods it showed before.
      lq::cancelCurrentImageLoad(*goodsImage_);
      goodsImage_->setImage(nullptr);
    }
  } else {
    lblNum_->setHidden(true);
  }
  // Shown only for the flag "1"; no goods or no flag hides it. The check is needed because
  // makeViews doesn't create this view, only setupOnCard does.
  if (activityImageView_) activityImageView_->setHidden(!goodsItem_ || goodsItem_->starstore_flag.value_or("") != "1");
  setNeedsLayout();
}

void VZGoodsCardCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  if (!lblTitle_) return;
  for (const auto& l : {lblName_, lblTitle_, lblPrice_, distanceLabel_}) l->setText("");
  // Cancelled before the picture is cleared, or a late download could put the previous goods'
  // picture on the reused card.
  lq::cancelCurrentImageLoad(*goodsImage_);
  goodsImage_->setImage(nullptr);
}

// Returns the width the distance needs and also sets the label's text, so layoutOnCard calls it
// before sizing the name and distance. Without goods or coordinates the text is left alone and
// widthWithoutPosition() decides.
double VZGoodsCardCell::getDistanceWithLocation() {
  if (!goodsItem_ || !goodsItem_->store_latitude || !goodsItem_->store_longitude) return widthWithoutPosition();
  const auto text =
      VZLocationModel::shareIntance()->distanceTextWithLa(*goodsItem_->store_latitude, *goodsItem_->store_longitude);
  distanceLabel_->setText(text.value_or(""));
  return textWidth(
      VZStringUtil::getSizeWith(distanceLabel_->text(), distanceLabel_->font(), {std::numeric_limits<float>::max(), 11})
          .width);
}

// Sizes the title for the marks that follow it: s = 1 shows the shop mark, 2 the home mark, 3
// both, 0 neither. Other values hide both and keep the title's frame. tw is the title's measured
// width; gap counts only for s = 1. The title's origin has to be set beforehand.
void VZGoodsCardCell::placeMarks(int64_t s, double tw, double gap) {
  const double W = frame().size.width;
  const bool atShop = s == 1 || s == 3, atHome = s == 2 || s == 3;
  goodsOrderStore_->setHidden(!atShop);
  goodsOrderHome_->setHidden(!atHome);
  if (s < 0 || s > 3) return;
  auto title = lblTitle_->frame();
  if (s == 0) {
    title.size.width = W - 4;
  } else if (s == 3) {
    // With W = 151 and the title at x = 8, a text of 120 is cut to 95 and ends at 103; the shop
    // mark then takes 105 to 123 and the home mark 126 to 144.
    title.size.width = tw > W - 57 ? W - 56 : tw + 1;
  } else {
    title.size.width = tw > W - 36 ? W - 36 : tw + 1;
  }
  lblTitle_->setFrame(title);
  if (s == 0) return;
  const double y = title.origin.y;
  if (atShop) goodsOrderStore_->setFrame({title.maxX() + (s == 1 ? gap : 2), y, kMarkWidth, kMarkHeight});
  if (s == 2) goodsOrderHome_->setFrame({title.maxX() + 2, y, kMarkWidth, kMarkHeight});
  if (s == 3) goodsOrderHome_->setFrame({goodsOrderStore_->frame().maxX() + 3, y, kMarkWidth, kMarkHeight});
}

void VZGoodsCardCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  if (lblTitle_) layoutOnCard();
}

// Works from top to bottom, each frame hanging on the one above, so the order must stay. For W =
// 151 the title is at y = 157, the name at 174, the price picture at 192 and the price at 190.
void VZGoodsCardCell::layoutOnCard() {
  const double W = frame().size.width;
  goodsImage_->setFrame({0, 0, W, W});
  lblTitle_->setFrame({8, goodsImage_->frame().maxY() + 6, W - 54, 13});
  const double dw = getDistanceWithLocation();
  // The 19 points are 8 at each side and 3 between the texts: with W = 151 and dw = 40 the name
  // ends at 100 and the distance starts at 103.
  lblName_->setFrame({8, lblTitle_->frame().maxY() + 4, W - dw - 19, 11});
  distanceLabel_->setFrame({W - dw - 8, lblName_->frame().origin.y, dw, 11});
  priceImage_->setFrame({8, lblName_->frame().maxY() + 7, 7, 10});
  lblPrice_->setFrame({priceImage_->frame().maxX() + 3, priceImage_->frame().origin.y - 2, 100, 13});
  activityImageView_->setFrame({6, 0, 30, 45});
  const double nw = textWidth(VZStringUtil::getLabelLength(lblNum_->text(), lblNum_->font(), 10));
  lblNum_->setFrame({W - nw - 8, lblPrice_->frame().origin.y, nw, 10});
  // Comes last, when the title already has its origin and height.
  layoutTitle(W);
}

std::string VZGoodsCardCell::pictureURL(const VZMantleImageItem& picture) const {
  // Height goes first, then width; a missing size is passed as 0.
  return picture.getImageUrlWithImageHeight(static_cast<double>(picture.height.value_or(0)),
                                            static_cast<double>(picture.width.value_or(0)));
}

double VZGoodsCardCell::heightBelowPicture(double below) {
  // Takes the column width from the screen, not from the grid, and uses it as the height of the
  // square picture: a 320-point screen gives 151, and with 60 below it 211.
  return (kit::Screen::main().bounds().size.width - 18) / 2 + below;
}
