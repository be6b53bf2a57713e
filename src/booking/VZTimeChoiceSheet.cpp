/*
 * Draws a bottom panel with a row of days and a grid of hours, and keeps one chosen day and hour.
 * A subclass calls build() with its days and hours; show() then puts the sheet over the main
 * window. Taps go through chooseDay() or chooseHour(), which change the choice under the rule of
 * isFree() and repaint through refresh(). "确定" turns the choice into a time and gives it to the
 * subclass's confirm(), while "取消" just removes the sheet. Buttons and their data are matched by
 * index, so `days_` and `hours_` must not change after build().
 */
#include "booking/VZTimeChoiceSheet.h"

#include <algorithm>

#include "foundation/values/NSDate+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/DateFormatter.h"
#include "kit/views/Window.h"
#include "ui/VZRoutes.h"

namespace {

constexpr double kPanelHeight = 330;
// The distance from one row of hours to the next; a button is 6 less, which leaves the gap.
constexpr double kCell = 36;

std::shared_ptr<kit::Button> chip(const std::string& title, double size) {
  auto button = kit::make<kit::Button>();
  button->initWithFrame({});
  button->setTitle(title, kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(size));
  button->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
  button->setTitleColor(colorWithHex(0xBBBBBB), kit::ControlStateDisabled);
  button->layer()->setCornerRadius(4);
  return button;
}

// The background follows the selection alone; a disabled button differs only by the title colour
// set in chip().
void paint(kit::Button& button, bool selected, bool enabled) {
  button.setSelected(selected);
  button.setEnabled(enabled);
  button.setBackgroundColor(selected ? colorWithHex(0xFF4770) : colorWithHex(0xF2F2F2));
}

}  // namespace

namespace vztimechoice {

// Tries two spellings of the time zone before giving up. `minute` is written only on success, so
// the caller's starting value survives missing or unreadable text.
std::optional<int64_t> hourOf(const std::optional<std::string>& text, int64_t* minute) {
  if (!text) return std::nullopt;
  kit::DateFormatter formatter("HH:mm:sszzzz");
  auto date = formatter.dateFromString(*text);
  if (!date) {
    formatter.setDateFormat("HH:mm:ssZ");
    date = formatter.dateFromString(*text);
  }
  if (!date) return std::nullopt;
  const DateComponents parts = components(*date);
  if (minute) *minute = parts.minute;
  return parts.hour;
}

}  // namespace vztimechoice

void VZTimeChoiceSheet::build(const kit::Rect& frame, std::vector<Day> days, std::vector<int64_t> hours) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color{0, 0, 0, 0.4});
  days_ = std::move(days);
  hours_ = std::move(hours);
  const double width = frame.size.width;
  panel_ = kit::make<kit::View>();
  panel_->initWithFrame({0, frame.size.height - kPanelHeight, width, kPanelHeight});
  panel_->setBackgroundColor(kit::Color::whiteColor());
  addSubview(panel_);

  auto cancel = chip("取消", 15);
  cancel->setFrame({10, 5, 60, 34});
  cancel->setBackgroundColor(kit::Color::whiteColor());
  cancel->addTarget(
      this, [this] { hide(); }, kit::ControlEventTouchUpInside);
  panel_->addSubview(cancel);
  auto ok = chip("确定", 15);
  ok->setFrame({width - 70, 5, 60, 34});
  ok->setBackgroundColor(kit::Color::whiteColor());
  ok->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  ok->addTarget(
      this,
      [this] {
        // With no hour chosen the tap does nothing and the sheet stays open.
        auto date = chosenDate();
        if (!date) return;
        auto keep = self();  // confirm() may drop the last owner
        hide();
        confirm(*date);
      },
      kit::ControlEventTouchUpInside);
  panel_->addSubview(ok);

  // The lower bound of 1 avoids a division by zero when there are no days.
  const double dayWidth = (width - 20) / std::max<size_t>(days_.size(), 1);
  for (size_t i = 0; i < days_.size(); ++i) {
    auto button = chip(days_[i].title, 13);
    button->setFrame({10 + dayWidth * static_cast<double>(i) + 2, 48, dayWidth - 4, 30});
    button->addTarget(
        this, [this, i] { chooseDay(i); }, kit::ControlEventTouchUpInside);
    panel_->addSubview(button);
    dayButtons_.push_back(button);
  }
  const int columns = 5;
  const double hourWidth = (width - 20) / columns;
  for (size_t i = 0; i < hours_.size(); ++i) {
    auto button = chip("", 13);
    // Five hours a row: index 7 falls in column 2 of row 1, so its y is 90 + 36 = 126.
    const double x = 10 + hourWidth * static_cast<double>(i % columns);
    const double y = 90 + kCell * static_cast<double>(i / columns);
    button->setFrame({x + 2, y, hourWidth - 4, kCell - 6});
    const int64_t hour = hours_[i];
    button->addTarget(
        this, [this, hour] { chooseHour(hour); }, kit::ControlEventTouchUpInside);
    panel_->addSubview(button);
    hourButtons_.push_back(button);
  }
  // Has to come last: it ends in refresh(), which paints the buttons made above.
  chooseFirstFree();
}

void VZTimeChoiceSheet::show() {
  auto window = VZRoutes::mainWindow();
  if (!window) return;
  // The sheet takes the window's size here, but the panel keeps the place it got from build()'s
  // frame.
  setFrame(window->bounds());
  window->addSubview(self<kit::View>());
}

void VZTimeChoiceSheet::hide() {
  removeFromSuperview();
}

bool VZTimeChoiceSheet::isFree(size_t day, int64_t hour) const {
  if (day >= days_.size()) return false;
  const auto& busy = days_[day].busyHalfHours;
  // Busy entries count half hours from midnight, so 14:00 is looked up as 28.
  if (std::find(busy.begin(), busy.end(), hour * 2) != busy.end()) return false;
  // The hour must lie strictly ahead of the clock: at exactly 14:00 today, 14 is no longer free.
  return days_[day].start + static_cast<double>(hour) * 3600 > kit::Clock::current().date();
}

// Searches day by day, so a day with nothing left is passed over: late in the evening the choice
// may open on tomorrow.
void VZTimeChoiceSheet::chooseFirstFree() {
  for (size_t d = 0; d < days_.size(); ++d) {
    for (int64_t hour : hours_) {
      if (isFree(d, hour)) {
        day_ = d;
        hour_ = hour;
        refresh();
        return;
      }
    }
  }
  // Nothing is free: with no hour set, chosenDate() is empty and "确定" has no effect.
  hour_.reset();
  refresh();
}

void VZTimeChoiceSheet::chooseDay(size_t day) {
  if (day >= days_.size()) return;
  day_ = day;
  // The hour is kept when it is free on the new day too; otherwise it is dropped and the user has
  // to choose again.
  if (hour_ && !isFree(day_, *hour_)) hour_.reset();
  refresh();
}

void VZTimeChoiceSheet::chooseHour(int64_t hour) {
  // Checked again at the tap, since an hour painted as free may have passed while the sheet was
  // open.
  if (!isFree(day_, hour)) return;
  hour_ = hour;
  refresh();
}

std::optional<double> VZTimeChoiceSheet::chosenDate() const {
  if (!hour_ || day_ >= days_.size()) return std::nullopt;
  // Seconds from the day's start: hour 14 adds 50400.
  return days_[day_].start + static_cast<double>(*hour_) * 3600;
}

std::string VZTimeChoiceSheet::chosenHourText() const {
  if (!hour_) return "";
  // Pads to two digits, so 9 gives "09:00"; the grid's own buttons show "9:00".
  return (*hour_ < 10 ? "0" : "") + std::to_string(*hour_) + ":00";
}

std::string VZTimeChoiceSheet::chosenDayText() const {
  return day_ < days_.size() ? days_[day_].title : "";
}

void VZTimeChoiceSheet::refresh() {
  for (size_t i = 0; i < dayButtons_.size(); ++i) paint(*dayButtons_[i], i == day_, true);
  for (size_t i = 0; i < hourButtons_.size(); ++i) {
    const int64_t hour = hours_[i];
    // The two branches make this a temporary copy, which the const reference keeps alive for the
    // loop's pass.
    const auto& busy = days_.empty() ? std::vector<int64_t>{} : days_[day_].busyHalfHours;
    // Tested apart from isFree() because a past hour is not free either, yet keeps its time as
    // title; only a booked one reads "已约".
    const bool booked = std::find(busy.begin(), busy.end(), hour * 2) != busy.end();
    hourButtons_[i]->setTitle(booked ? "已约" : std::to_string(hour) + ":00", kit::ControlStateNormal);
    // An empty `hour_` equals no number, so without a choice no hour is painted as selected.
    paint(*hourButtons_[i], hour_ == hour, isFree(day_, hour));
  }
}
