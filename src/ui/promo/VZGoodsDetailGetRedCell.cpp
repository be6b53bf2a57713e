/*
 * Shows one red packet as an amount, a condition and a state mark. The subviews are made once;
 * assigmetnGetRedcellWith then sets texts and colours for each packet and measures the amount, and
 * layoutSubviews uses that width to place the condition between the amount and the mark.
 */
#include "ui/promo/VZGoodsDetailGetRedCell.h"

#include <algorithm>
#include <cfloat>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "lq/Convert.h"
#include "service/records/VZRedPacketItem.h"

namespace {
// Used both to measure the amount and to frame the labels, so the two agree.
constexpr double kLabelHeight = 15;
}  // namespace

void VZGoodsDetailGetRedCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpGetRedCell();
}

void VZGoodsDetailGetRedCell::setUpGetRedCell() {
  redPriceLabel_ = vzlabel::clear({}, 14, 0xFF4770);
  contentView()->addSubview(redPriceLabel_);

  redDeslabel_ = vzlabel::clear({}, 13, 0x666666);
  contentView()->addSubview(redDeslabel_);

  getRedButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  getRedButton_->titleLabel()->setFont(vzfont::appFont(13));
  getRedButton_->setEnabled(false);
  contentView()->addSubview(getRedButton_);
}

void VZGoodsDetailGetRedCell::assigmetnGetRedcellWith(const VZRedPacketItem& red) {
  // A missing amount, or one that cannot be read as money, counts as 0 fen.
  const int64_t fen = vzmoney::fenFromText(red.red_value.value_or("")).value_or(0);
  const std::string price = vzmoney::wholeYuanText(fen) + "元";
  redPriceLabel_->setText(price);
  // Kept for layoutSubviews, with 5 points to spare so that the text is not cut.
  priceWidth_ = VZStringUtil::getSizeWith(price, vzfont::appFont(14), {FLT_MAX, kLabelHeight}).width + 5;

  redDeslabel_->setText(VZStringUtil::shareInstance()->isNONil(red.red_min_order_val)
                            ? "(满" + *red.red_min_order_val + "元可用)"
                            : "无限制");

  const int64_t left = lq::convert::integerValue(red.red_remain_num.value_or(""));
  const auto& layer = getRedButton_->layer();
  // With 3 left and show_red 1 the mark is "领取"; with 3 left and show_red 0 or missing it is
  // "已领取"; with none left it is "已抢光" whatever show_red says.
  if (left > 0 && red.show_red.value_or(0) != 0) {
    getRedButton_->setTitle(std::string("领取"), kit::ControlStateNormal);
    getRedButton_->setTitleColor(colorWithHex(0xFFFFFF), kit::ControlStateNormal);
    getRedButton_->setBackgroundColor(colorWithHex(0xFF4770));
    layer->setCornerRadius(2);
    layer->setMasksToBounds(true);
  } else {
    getRedButton_->setTitle(std::string(left > 0 ? "已领取" : "已抢光"), kit::ControlStateNormal);
    getRedButton_->setTitleColor(colorWithHex(0x999999), kit::ControlStateNormal);
    // A reused cell may still carry the filled pink mark, so colour, border and corners are reset
    // here.
    getRedButton_->setBackgroundColor(kit::Color::clearColor());
    layer->setBorderColor(kit::Color::clearColor());
    layer->setBorderWidth(0);
    layer->setCornerRadius(0);
  }
  setNeedsLayout();
}

void VZGoodsDetailGetRedCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  const double y = (size.height - kLabelHeight) / 2;
  redPriceLabel_->setFrame({15, y, priceWidth_, kLabelHeight});
  const double buttonX = size.width - 15 - kButtonWidth;
  getRedButton_->setFrame({buttonX, (size.height - kButtonHeight) / 2, kButtonWidth, kButtonHeight});
  // Needs the amount's frame set above. In a row 375 wide with an amount width of 40, the
  // condition starts at 65, the mark at 302, and the condition gets 302 - 20 - 65 = 217.
  const double desX = redPriceLabel_->frame().maxX() + 10;
  // A long amount would make the width negative; it stops at 0 instead.
  redDeslabel_->setFrame({desX, y, std::max(0.0, buttonX - 20 - desX), kLabelHeight});
}
