/*
 * Builds one packet's card in a single pass: initWithFrame picks the background, amount and status
 * text from the record and keeps no reference to it. Two tests on the record drive the look,
 * copies left and not yet taken. redPacketView uses the first test alone to decide whether a card
 * gets a tap recogniser.
 */
#include "ui/promo/redCard.h"

#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "lq/Convert.h"
#include "service/records/VZRedPacketItem.h"

namespace {

constexpr double kStatusWidth = 45;

}  // namespace

bool redCard::hasRemain(const VZRedPacketItem& red) {
  return lq::convert::integerValue(red.red_remain_num.value_or("")) != 0;
}

bool redCard::canBeTaken(const VZRedPacketItem& red) {
  return hasRemain(red) && red.show_red.value_or(0) != 0;
}

void redCard::initWithFrame(const kit::Rect& frame, const VZRedPacketItem& red) {
  kit::ImageView::initWithFrame(frame);
  const double w = frame.size.width;
  const bool takeable = canBeTaken(red);
  setImage(kit::Image::imageNamed(takeable ? "store_red.png" : "3tag_nored_card.png"));
  setUserInteractionEnabled(true);

  auto yuan = vzlabel::clear({12, 14, 15, 10}, vzfont::appFont(15), kit::Color::whiteColor());
  yuan->setText("￥");
  addSubview(yuan);

  priceLabel_ = vzlabel::clear({yuan->frame().maxX(), 10, w - yuan->frame().maxX() - 2, 20}, vzfont::appFont(19),
                               kit::Color::whiteColor());
  priceLabel_->setAdjustsFontSizeToFitWidth(true);
  priceLabel_->setMinimumScaleFactor(0);
  priceLabel_->setText(red.red_value.value_or(""));
  addSubview(priceLabel_);

  const double statusX = (w - kStatusWidth) / 2;
  statusLabel_ = vzlabel::clear({statusX, priceLabel_->frame().maxY() + 2, kStatusWidth, 14}, vzfont::appFont(11),
                                kit::Color::whiteColor());
  statusLabel_->setTextAlignment(kit::TextAlignment::Center);
  statusLabel_->setText(takeable ? "领取红包" : "已抢光");
  // Taken wins over sold out: with show_red 0 or absent this text replaces either one above, even
  // when no copies are left.
  if (red.show_red.value_or(0) == 0) statusLabel_->setText("已领取");
  addSubview(statusLabel_);

  const double ruleY = statusLabel_->frame().midY();
  // On a card 90 wide, statusX is 22.5 and leftX 6.25; the second rule starts at 6.25 + 67.5 =
  // 73.75, leaving 6.25 on its right as well.
  const double leftX = (statusX - 10) / 2;
  for (double x : {leftX, leftX + statusLabel_->frame().maxX()}) {
    auto rule = vzview::filled({x, ruleY, 10, 1}, kit::Color::whiteColor());
    addSubview(rule);
  }
}
