/*
 * Shows a stored refresh time as three texts beside an icon, with a thin rule between the time and
 * the two date lines. initWithFrame creates the labels, and updateTime then fills them, so it has
 * to be called after it and again whenever the stored time changes.
 */
#include "ui/goods/UpdateTimeView.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "ui/goods/VZHomeGoodsListTimeCell.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/stores/UserDefaults.h"

namespace {}  // namespace

void UpdateTimeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  auto icon = vzview::picture({7, 13.5, 14, 14}, kit::Image::imageNamed("uptime_3"));
  addSubview(icon);
  // Each frame follows from the one before: the icon ends at 21, the time runs from 24 to 104, the
  // rule stands at 102 and the date starts at 108.5.
  timeLabel_ = vzlabel::clear({icon->frame().maxX() + 3, 14, 80, 15}, 15, 0xFC7A97);
  addSubview(timeLabel_);
  auto rule = kit::make<kit::View>();
  rule->initWithFrame({timeLabel_->frame().maxX() - 2, 10, 0.5, 22});
  rule->setBackgroundColor(colorWithHex(0xCDCDCD));
  addSubview(rule);
  dateLabel_ = vzlabel::clear({rule->frame().maxX() + 6, 8.5, 75, 11}, 11, 0x999999);
  addSubview(dateLabel_);
  weekDayLabel_ = vzlabel::clear({dateLabel_->frame().origin.x, dateLabel_->frame().maxY() + 1, 75, 11}, 11, 0x999999);
  addSubview(weekDayLabel_);
}

void UpdateTimeView::updateTime() {
  const nlohmann::json stored = kit::UserDefaults::standard().objectForKey(VZHomeGoodsListTimeCell::kLastUpdateKey);
  // A missing or non-numeric value stops here, before lastUpdateTime_ or a label is touched.
  if (!stored.is_number()) return;
  lastUpdateTime_ = stored.get<double>();
  auto parser = VZTimeParser::shareInstance();
  timeLabel_->setText(parser->parserStoreGoodsHourTime(*lastUpdateTime_));
  dateLabel_->setText(parser->parserStoreGoodsDayTime(*lastUpdateTime_));
  weekDayLabel_->setText(parser->parserStoreGoodsWeekDay(*lastUpdateTime_).value_or(""));
}
