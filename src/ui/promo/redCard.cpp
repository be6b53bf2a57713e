#include "ui/promo/redCard.h"

#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "lq/Convert.h"
#include "service/records/VZRedPacketItem.h"

namespace {

constexpr double kStatusWidth = 45;

std::shared_ptr<kit::Label> whiteLabel(const kit::Rect& frame, double size) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setTextColor(kit::Color::whiteColor());
  label->setBackgroundColor(kit::Color::clearColor());
  label->setFont(vzfont::appFont(size));
  return label;
}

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

  auto yuan = whiteLabel({12, 14, 15, 10}, 15);
  yuan->setText("￥");
  addSubview(yuan);

  priceLabel_ = whiteLabel({yuan->frame().maxX(), 10, w - yuan->frame().maxX() - 2, 20}, 19);
  priceLabel_->setAdjustsFontSizeToFitWidth(true);
  priceLabel_->setMinimumScaleFactor(0);
  priceLabel_->setText(red.red_value.value_or(""));
  addSubview(priceLabel_);

  const double statusX = (w - kStatusWidth) / 2;
  statusLabel_ = whiteLabel({statusX, priceLabel_->frame().maxY() + 2, kStatusWidth, 14}, 11);
  statusLabel_->setTextAlignment(kit::TextAlignment::Center);
  statusLabel_->setText(takeable ? "领取红包" : "已抢光");
  if (red.show_red.value_or(0) == 0) statusLabel_->setText("已领取");
  addSubview(statusLabel_);

  const double ruleY = statusLabel_->frame().midY();
  const double leftX = (statusX - 10) / 2;
  for (double x : {leftX, leftX + statusLabel_->frame().maxX()}) {
    auto rule = kit::make<kit::View>();
    rule->initWithFrame({x, ruleY, 10, 1});
    rule->setBackgroundColor(kit::Color::whiteColor());
    addSubview(rule);
  }
}
