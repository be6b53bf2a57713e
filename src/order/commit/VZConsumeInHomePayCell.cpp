/*
 * Turns an order and a row number into one row's texts and frames. The fill method stores both,
 * works out which caption and amount the row carries, and requests a layout; layoutSubviews then
 * reads the stored row number to show either the goods views or the caption pair. Both sets of
 * views exist in each cell, so a reused cell can change kind. Fonts and most colours are applied
 * during layout, not at creation. The static height methods apply the same red-packet test as the
 * fill, which keeps a block's height in step with its rows.
 */
#include "order/commit/VZConsumeInHomePayCell.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "lq/images/WebImageViews.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/records/VZImageItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr int64_t kGrey = 0x333333;
constexpr int64_t kPink = 0xFF4770;

// A null order, or one without payment info, counts as no red packet. An absent red_price is read
// as 0 and falls through to the list, which must be a non-empty JSON array to count.
bool usedRedPacket(const VZSubscribeOrderInfo* order) {
  const auto* pay = order ? order->order_info.get() : nullptr;
  if (!pay) return false;
  if (pay->red_price.value_or(0) != 0) return true;
  return pay->reds && pay->reds->is_array() && !pay->reds->empty();
}

// An absent amount is formatted as 0, so the row still shows a figure after its prefix.
std::string amount(const char* prefix, const std::optional<int64_t>& fen) {
  return prefix + vzmoney::yuanText(fen.value_or(0));
}

}  // namespace

void VZConsumeInHomePayCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  goodsImage_ = vzfeed::child<kit::ImageView>(content);
  lblGoodsPrice_ = vzfeed::child<kit::Label>(content);
  lblOrderPrice_ = vzfeed::child<kit::Label>(content);
  priceImage_ = vzfeed::child<kit::ImageView>(content);
  orderPriceImage_ = vzfeed::child<kit::ImageView>(content);
  lblGoodsTitle_ = vzfeed::child<kit::Label>(content);
  lblName_ = vzfeed::child<kit::Label>(content);
  lblDetail_ = vzfeed::child<kit::Label>(content);
  middleLine_ = vzfeed::child<kit::View>(content);
  lineView_ = vzfeed::child<kit::View>(content);
  rightImageView_ = vzfeed::child<kit::ImageView>(content);
}

// Reads the stored order, so the answer is only current once the fill method has assigned
// orderInfo_.
bool VZConsumeInHomePayCell::checkIsRed() const {
  return usedRedPacket(orderInfo_.get());
}

// The order plays no part in the result; only the row number does.
double VZConsumeInHomePayCell::getOrderConsemeInHomePayCellHeight(const std::shared_ptr<VZSubscribeOrderInfo>&,
                                                                  int64_t index) {
  return index == 0 ? 94 : 44;
}

double VZConsumeInHomePayCell::getAllOrderConsumeInHomePayCellHeight(
    const std::shared_ptr<VZSubscribeOrderInfo>& order) {
  // The goods row plus 44 for each further row: three rows make 132, and the extra red-packet row
  // makes 176. These sums must follow any change to the single-row heights.
  return 94 + (usedRedPacket(order.get()) ? 176 : 132);
}

void VZConsumeInHomePayCell::fillOrderConsumeInHomePayCellData(const std::shared_ptr<VZSubscribeOrderInfo>& order,
                                                               int64_t index) {
  // Both fields are set before anything else because checkIsRed reads orderInfo_ and the later
  // layout reads index_.
  orderInfo_ = order;
  index_ = index;
  // Shared empty records stand in for a missing order or payment info, so the code below needs no
  // null checks and shows empty text and zero amounts.
  static const VZSubscribeOrderInfo kNone;
  static const VZSubscribeOrderPayInfo kNoPay;
  const VZSubscribeOrderInfo& o = order ? *order : kNone;
  const VZSubscribeOrderPayInfo& pay = o.order_info ? *o.order_info : kNoPay;
  const bool red = checkIsRed();
  // Sets the colour along with the text, since a reused cell may still have the pink or grey of
  // its previous row.
  auto row = [this](const char* caption, int64_t colour, const std::string& text) {
    lblName_->setText(caption);
    lblDetail_->setTextColor(colorWithHex(colour));
    lblDetail_->setText(text);
  };
  // Rows 2 to 4 close up so that no gap is left. With a red packet and payed_twice set they are
  // packet, first payment, still to pay; with a packet alone they are total, packet, still to pay.
  // Without a packet, row 2 is the first payment or the total and row 3 is what is still to pay.
  switch (index) {
    case 0:
      // The list can be empty or start with a null entry, so both are checked before the picture
      // is used.
      if (!o.goods_image_list_with_meta.empty() && o.goods_image_list_with_meta.front())
        lq::setImageWithURL(goodsImage_, o.goods_image_list_with_meta.front()->getDefaultImageURL(), nullptr);
      rightImageView_->setImage(vzscreenscale::scaledResource("3tagMeRightArrow"));
      lblGoodsTitle_->setText(o.goods_title.value_or(""));
      priceImage_->setImage(kit::Image::imageNamed("3tagGroupMoney@2x"));
      orderPriceImage_->setImage(kit::Image::imageNamed("3tag_money_gray@2x"));
      lblGoodsPrice_->setText(vzmoney::yuanText(o.goods_price.value_or(0)));
      lblOrderPrice_->setText(vzmoney::yuanText(o.goods_original_price.value_or(0)));
      break;
    case 1:
      row("上门服务费用", kGrey, "￥ 0.00");
      break;
    case 2:
      if (!pay.payed_twice) {
        row("总金额", kGrey, amount("￥ ", pay.total_price));
      } else if (red) {
        row("使用红包", kPink, amount("-￥ ", pay.save_pay));
      } else {
        row("首次支付", kGrey, amount("￥ ", pay.first_pay));
      }
      break;
    case 3:
      if (red && !pay.payed_twice) {
        row("使用红包", kPink, amount("-￥ ", pay.save_pay));
      } else if (red) {
        row("首次支付", kGrey, amount("￥ ", pay.first_pay));
      } else if (!pay.payed_twice) {
        row("还需支付", kPink, amount("￥ ", pay.paying_price));
      } else {
        row("还需支付", kPink, amount("￥", pay.paying_price));
      }
      break;
    case 4:
      row("还需支付", kPink, amount("￥", pay.paying_price));
      break;
    // Any other row number leaves the texts as they were.
    default:
      break;
  }
  // Needed because visibility depends on index_ and the goods frames depend on the width of the
  // price texts.
  setNeedsLayout();
}

void VZConsumeInHomePayCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Size size = bounds().size;
  setBackgroundColor(kit::Color::clearColor());
  lineView_->setFrame({15, size.height - 0.5, size.width - 15, 0.5});
  lineView_->setBackgroundColor(colorWithHex(0x999999));

  const bool goods = index_ == 0;
  // The list-price mark goes with the goods views, so that a reused goods row leaves none behind.
  const std::shared_ptr<kit::View> goodsViews[] = {goodsImage_, lblGoodsTitle_,   lblGoodsPrice_, lblOrderPrice_,
                                                   priceImage_, orderPriceImage_, middleLine_,    rightImageView_};
  for (const auto& v : goodsViews) v->setHidden(!goods);
  lblName_->setHidden(goods);
  lblDetail_->setHidden(goods);

  // Caption rows finish here; the frames below concern the goods views, which are hidden for them.
  if (!goods) {
    lblName_->setFrame({15, 12, 100, 20});
    lblName_->setFont(vzfont::appFont(14));
    lblName_->setTextColor(colorWithHex(0x999999));
    lblDetail_->setFrame({size.width - 15 - 200, 12, 200, 20});
    lblDetail_->setTextAlignment(kit::TextAlignment::Right);
    lblDetail_->setFont(vzfont::appFont(14));
    return;
  }

  const double centreY = frame().origin.y + frame().size.height / 2;
  rightImageView_->setFrame({kit::Screen::main().bounds().size.width - 20 - 10, centreY - 10, 20, 20});
  const kit::Rect picture{15, 8, 89, 73};
  goodsImage_->setFrame(picture);
  goodsImage_->setClipsToBounds(true);
  goodsImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  goodsImage_->setAutoresizingMask(kit::AutoresizingFlexibleWidth);

  const kit::Rect title{picture.origin.x + picture.size.width + 15, picture.origin.y + 12, size.width - 100 - 15 - 10,
                        20};
  lblGoodsTitle_->setFrame(title);
  lblGoodsTitle_->setFont(vzfont::appFont(15));
  lblGoodsTitle_->setTextColor(colorWithHex(0x333333));
  lblGoodsTitle_->setBackgroundColor(kit::Color::clearColor());

  const kit::Rect mark{title.origin.x, title.origin.y + title.size.height + 15, 9, 12};
  priceImage_->setFrame(mark);
  // Formats the price again just as the fill method does, so the measured width belongs to the
  // text on show. The two must change together.
  const auto priceText = vzmoney::yuanText(orderInfo_ ? orderInfo_->goods_price.value_or(0) : 0);
  // The huge width limit keeps the text from wrapping while it is measured.
  const double w = std::ceil(VZStringUtil::getSizeWith(priceText, kit::Font::system(15), {1e9, 20}).width);
  // From here each frame starts where the previous one ends. The title begins at x 119, so the
  // mark ends at 128 and the price starts at 130; a measured width of 40 gives a 45 wide label and
  // puts the list-price mark at x 180.
  const kit::Rect price{mark.origin.x + mark.size.width + 2, mark.origin.y - 5, w + 5, 20};
  lblGoodsPrice_->setFrame(price);
  lblGoodsPrice_->setFont(vzfont::appFont(15));
  lblGoodsPrice_->setTextColor(colorWithHex(kPink));

  const kit::Rect listMark{price.origin.x + price.size.width + 5, price.origin.y + 6, 7, 9};
  orderPriceImage_->setFrame(listMark);
  const auto listText = vzmoney::yuanText(orderInfo_ ? orderInfo_->goods_original_price.value_or(0) : 0);
  const double w2 = VZStringUtil::getSizeWith(listText, vzfont::appFont(12), {1e9, 14}).width;
  const kit::Rect list{listMark.origin.x + listMark.size.width + 2, listMark.origin.y - 3, w2, 14};
  lblOrderPrice_->setFrame(list);
  lblOrderPrice_->setFont(vzfont::appFont(12));
  lblOrderPrice_->setTextColor(colorWithHex(0x999999));

  // The strike runs through the mark and the list price at half the text's height. With the mark
  // at x 180 and a list price 30 wide, it goes from 179 to 224, 5 past the end of the text.
  middleLine_->setFrame(
      {list.origin.x - 10, list.origin.y + list.size.height / 2, list.size.width + listMark.size.width + 2 + 6, 0.5});
  middleLine_->setBackgroundColor(colorWithHex(0x999999));
}
