/*
 * Builds a tile that shows a stored moment as hour text, a thin line, and day text above weekday
 * text. initWithFrame makes the views, which updateTime fills and layoutSubviews places, so it has
 * to run before both. The moment comes from the user defaults under kLastUpdateKey, and
 * VZTimeParser turns it into the three texts.
 */
#include "ui/goods/VZHomeGoodsListTimeCell.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/stores/UserDefaults.h"
#include "ui/controls/VZFeedViews.h"

namespace {

std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, double size, int64_t colour) {
  auto l = vzfeed::label(parent, {}, size, colour);
  l->setBackgroundColor(kit::Color::clearColor());
  return l;
}

}  // namespace

void VZHomeGoodsListTimeCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::clearColor());
  timeIcon_ = vzfeed::child<kit::ImageView>(content);
  timeIcon_->setImage(kit::Image::imageNamed("uptime_3"));
  hourLabel_ = label(content, 15, 0xFC7A97);
  verticalLineView_ = vzfeed::strip(content, {}, 0xCDCDCD);
  monthLabel_ = label(content, 11, 0x999999);
  weekDayLabel_ = label(content, 11, 0x999999);
}

// A missing or non-numeric entry returns early, so the labels and lastUpdateTime_ stay as they
// were. A weekday the parser can't give becomes an empty text.
void VZHomeGoodsListTimeCell::updateTime() {
  const nlohmann::json stored = kit::UserDefaults::standard().objectForKey(kLastUpdateKey);
  if (!stored.is_number()) return;
  lastUpdateTime_ = stored.get<double>();
  auto parser = VZTimeParser::shareInstance();
  hourLabel_->setText(parser->parserStoreGoodsHourTime(*lastUpdateTime_));
  monthLabel_->setText(parser->parserStoreGoodsDayTime(*lastUpdateTime_));
  weekDayLabel_->setText(parser->parserStoreGoodsWeekDay(*lastUpdateTime_).value_or(""));
}

// Frames chain from left to right around the middle height: the icon spans x 7 to 21, the hour 24
// to 99, the line stands at 101 and the day texts start at 106.5. With a height of 40 the day
// takes y 9 to 20 and the weekday 20 to 31, and the line spans both.
void VZHomeGoodsListTimeCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  contentView()->setFrame(bounds());
  const double mid = bounds().size.height / 2;
  timeIcon_->setFrame({7, mid - 1 - 7, 14, 14});
  hourLabel_->setFrame({timeIcon_->frame().maxX() + 3, mid - 7.5, 75, 15});
  const double lineX = hourLabel_->frame().maxX() + 2;
  const double textX = lineX + 0.5 + 5;
  monthLabel_->setFrame({textX, mid - 11, 40, 11});
  weekDayLabel_->setFrame({textX, mid + 11 - 11, 40, 11});
  verticalLineView_->setFrame(
      {lineX, monthLabel_->frame().minY(), 0.5, weekDayLabel_->frame().maxY() - monthLabel_->frame().minY()});
}
