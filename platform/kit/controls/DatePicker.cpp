/*
 * Shows a date or a duration on a set of scrolling wheels and reads it back from them. rebuild
 * makes the columns and wheels for the mode, two lists matched by index; showValue turns the
 * wheels to the value and wheelScrolled shades their rows. When the user brings a wheel to rest,
 * the delegate calls wheelSettled, which reads the rows, stores the limited value, turns the
 * wheels to it and sends value changed. Setters called from code update the wheels but send
 * nothing. Day and year rows count from a stored first one, so a value outside them needs a
 * rebuild.
 */
#include "kit/controls/DatePicker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/Locale.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/TapGestureRecognizer.h"

namespace kit {

namespace {

// Hour and Minute are a time of day taken from the date; Hours and Minutes belong to the
// count-down duration.
enum class Part { Day, Year, Month, MonthDay, Hour, Minute, Hours, Minutes };

constexpr double kDay = 86400;
// Rows of the day and year wheels around the value when no limit bounds them.
constexpr int64_t kDaysAround = 365, kYearsAround = 100;
constexpr double kFontSize = 20;
// A looping wheel holds its cycle of rows this many times over and, settled, is brought back to
// the same row of the middle cycle, so it turns on either way without an end.
constexpr long kCycles = 9;

std::string format(const char* pattern, long a, long b = 0) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// Calendar days counted from 1970-01-01, and back.
int64_t dayNumber(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  return static_cast<int64_t>(std::floor(TimeZone::dateFromUtc(t) / kDay));
}
int64_t localDay(double date) {
  // Goes through the local calendar date rather than dividing the seconds: at UTC+8, 20:00 UTC on
  // 1 January 1970 is already 2 January, so day 1.
  const std::tm t = TimeZone::localTime(date);
  return dayNumber(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}
std::tm calendarDay(int64_t day) {
  return TimeZone::utcTime(static_cast<double>(day) * kDay);
}
int daysInMonth(int year, int month) {
  // The distance between the firsts of two months, so leap years need no rule: from 1 February
  // 2024 to 1 March 2024 is 29. December counts to 1 January of the next year.
  return static_cast<int>(dayNumber(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) -
                          dayNumber(year, month, 1));
}

}  // namespace

struct DatePicker::Column {
  Part part;
  double share;                                // of the width
  std::vector<std::string> titles;             // one cycle of rows
  std::vector<std::shared_ptr<Label>> labels;  // every row of the wheel
  bool userTurn = false;                       // a tap turns the wheel: it settles when the turn ends
  bool loops = false;                          // the rows come round again after the last
  long count() const { return static_cast<long>(titles.size()); }
  long rows() const { return loops ? count() * kCycles : count(); }
};

class DatePicker::WheelDelegate : public ScrollViewDelegate {
 public:
  explicit WheelDelegate(DatePicker* picker) : picker_(picker) {}
  void scrollViewDidScroll(ScrollView& wheel) override { picker_->wheelScrolled(wheel); }
  void scrollViewWillEndDragging(ScrollView& wheel, Point, Point* target) override {
    // An offset of minus the top inset puts row 0 on the middle line. With an inset of 90, a stop
    // at 100 is (100 + 90) / 36 = 5.3, so row 5, and the target becomes 5 * 36 - 90 = 90.
    const double top = wheel.contentInset().top;
    const double rows = std::max(1.0, std::round(wheel.contentSize().height / kRowHeight));
    const double row = std::clamp(std::round((target->y + top) / kRowHeight), 0.0, rows - 1);
    target->y = row * kRowHeight - top;
  }
  void scrollViewDidEndDragging(ScrollView& wheel, bool decelerate) override {
    if (!decelerate) picker_->wheelSettled(wheel);
  }
  void scrollViewDidEndDecelerating(ScrollView& wheel) override { picker_->wheelSettled(wheel); }
  void scrollViewDidEndScrollingAnimation(ScrollView& wheel) override {
    // Animated turns made by showValue end here too and must not settle, or they would send value
    // changed again. The flag marks a tap's turn and is cleared first, since settling may rebuild
    // the columns.
    for (size_t c = 0; c < picker_->wheels_.size(); ++c)
      if (picker_->wheels_[c].get() == &wheel && picker_->columns_[c].userTurn) {
        picker_->columns_[c].userTurn = false;
        picker_->wheelSettled(wheel);
      }
  }

 private:
  // Not a shared pointer: the picker owns this delegate, and owning it back would keep both alive.
  DatePicker* picker_;
};

DatePicker::DatePicker() = default;
DatePicker::~DatePicker() = default;

void DatePicker::initWithFrame(const Rect& frame) {
  Control::initWithFrame(frame);
  date_ = Clock::current().date();
  // rebuild does nothing until the delegate exists, and the layout it ends with needs both
  // hairlines, so it comes last.
  wheelDelegate_ = std::make_shared<WheelDelegate>(this);
  for (int i = 0; i < 2; ++i) {
    auto line = make<View>();
    line->initWithFrame({});
    line->setBackgroundColor(Color{0.8, 0.8, 0.8, 1});
    line->setUserInteractionEnabled(false);
    lines_.push_back(line);
  }
  rebuild();
}

void DatePicker::setDatePickerMode(DatePickerMode m) {
  mode_ = m;
  rebuild();
}

double DatePicker::clamp(double d) const {
  // The maximum is applied last, so it wins if the limits cross.
  if (minimumDate_ && d < *minimumDate_) d = *minimumDate_;
  if (maximumDate_ && d > *maximumDate_) d = *maximumDate_;
  return d;
}

double DatePicker::onInterval(double d) const {
  // Rounds to whole steps since 1970: with an interval of 15 the step is 900, and 1000 goes to
  // 900. An interval of 1 leaves the seconds alone; a longer one drops them.
  if (minuteInterval_ <= 1) return d;
  const double step = 60.0 * minuteInterval_;
  return std::round(d / step) * step;
}

void DatePicker::setDate(double date, bool animated) {
  // The date is not put on the minute interval here; chooseDate does that for the user's turns.
  date_ = clamp(date);
  dateSet_ = true;
  if (outsideRows())
    rebuild();
  else
    showValue(animated);
}

bool DatePicker::outsideRows() const {
  for (const auto& c : columns_) {
    const auto rows = static_cast<int64_t>(c.titles.size());
    if (c.part == Part::Day && (localDay(date_) < firstDay_ || localDay(date_) >= firstDay_ + rows)) return true;
    const int64_t year = TimeZone::localTime(date_).tm_year + 1900;
    if (c.part == Part::Year && (year < firstYear_ || year >= firstYear_ + rows)) return true;
  }
  return false;
}

void DatePicker::setMinimumDate(std::optional<double> d) {
  minimumDate_ = d;
  // Until a date is set or chosen, the default current time is left unclamped, and showValue turns
  // to the nearest row.
  if (dateSet_) date_ = clamp(date_);
  rebuild();
}

void DatePicker::setMaximumDate(std::optional<double> d) {
  maximumDate_ = d;
  if (dateSet_) date_ = clamp(date_);
  rebuild();
}

void DatePicker::setMinuteInterval(int m) {
  // Testing m >= 1 first keeps 60 % m from dividing by zero. 7 does not divide 60 and becomes 1.
  // rebuild steps by this value, so it must stay positive.
  minuteInterval_ = m >= 1 && m <= 30 && 60 % m == 0 ? m : 1;
  rebuild();
}

void DatePicker::setCountDownDuration(double d) {
  countDownDuration_ = std::clamp(std::round(d / 60) * 60, 60.0, 23 * 3600.0 + 59 * 60);
  if (mode_ == DatePickerMode::CountDownTimer) showValue(false);
}

void DatePicker::chooseDate(double date) {
  auto keep = self<DatePicker>();
  // Clamping comes after rounding, so a limit off the interval holds: with a minimum of 10:07 and
  // steps of 15 minutes, 10:00 becomes 10:07.
  date_ = clamp(onInterval(date));
  dateSet_ = true;
  if (outsideRows())
    rebuild();
  else
    showValue(true);
  sendActionsForControlEvents(ControlEventValueChanged);
}

void DatePicker::rebuild() {
  if (!wheelDelegate_) return;  // not made yet
  for (auto& w : wheels_) w->removeFromSuperview();
  wheels_.clear();
  columns_.clear();
  const std::tm value = TimeZone::localTime(date_);
  auto minutes = [this](const char* pattern) {
    Column c{mode_ == DatePickerMode::CountDownTimer ? Part::Minutes : Part::Minute, 0.25, {}, {}};
    for (int m = 0; m < 60; m += minuteInterval_) c.titles.push_back(format(pattern, m));
    return c;
  };
  auto hours = [](Part part, const char* pattern) {
    Column c{part, 0.25, {}, {}};
    for (int h = 0; h < 24; ++h) c.titles.push_back(format(pattern, h));
    return c;
  };
  switch (mode_) {
    case DatePickerMode::DateAndTime: {
      const int64_t at = localDay(date_), today = localDay(Clock::current().date());
      firstDay_ = minimumDate_ ? localDay(*minimumDate_) : at - kDaysAround;
      int64_t last = maximumDate_ ? localDay(*maximumDate_) : at + kDaysAround;
      // Each day becomes a label, so far-off limits are cut to 3650 days before the value (or
      // before the last day, if earlier) and 7300 days after the first row. A minimum 20000 days
      // back with no maximum gives 3650 + 365 + 1 = 4016 rows. Keeping last at firstDay_ or later
      // leaves one row even when the limits cross.
      firstDay_ = std::max(firstDay_, std::min(at, last) - 10 * kDaysAround);
      last = std::max(firstDay_, std::min(last, firstDay_ + 20 * kDaysAround));
      Column days{Part::Day, 0.5, {}, {}};
      static const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
      for (int64_t d = firstDay_; d <= last; ++d) {
        const std::tm t = calendarDay(d);
        days.titles.push_back(d == today
                                  ? std::string("今天")
                                  : format("%ld月%ld日", t.tm_mon + 1, t.tm_mday) + " 周" + kWeekdays[t.tm_wday]);
      }
      columns_.push_back(std::move(days));
      columns_.push_back(hours(Part::Hour, "%02ld"));
      columns_.push_back(minutes("%02ld"));
      break;
    }
    case DatePickerMode::Date: {
      const int year = value.tm_year + 1900;
      firstYear_ = minimumDate_ ? TimeZone::localTime(*minimumDate_).tm_year + 1900 : year - kYearsAround;
      int64_t last = maximumDate_ ? TimeZone::localTime(*maximumDate_).tm_year + 1900 : year + kYearsAround;
      // Leaves at least one row when the maximum lies before the first year; the clamp in
      // showValue needs one.
      last = std::max(firstYear_, last);
      Column years{Part::Year, 0.4, {}, {}};
      for (int64_t y = firstYear_; y <= last; ++y) years.titles.push_back(format("%ld年", static_cast<long>(y)));
      Column months{Part::Month, 0.3, {}, {}};
      for (int m = 1; m <= 12; ++m) months.titles.push_back(format("%ld月", m));
      Column monthDays{Part::MonthDay, 0.3, {}, {}};
      for (int d = 1; d <= 31; ++d) monthDays.titles.push_back(format("%ld日", d));
      columns_.push_back(std::move(years));
      columns_.push_back(std::move(months));
      columns_.push_back(std::move(monthDays));
      break;
    }
    case DatePickerMode::Time:
      columns_.push_back(hours(Part::Hour, "%02ld"));
      columns_.push_back(minutes("%02ld"));
      break;
    case DatePickerMode::CountDownTimer:
      columns_.push_back(hours(Part::Hours, "%ld 小时"));
      columns_.push_back(minutes("%ld 分钟"));
      break;
  }
  // As on the phone, the hours, minutes, months and days of the month go round; the days of the
  // date-and-time wheel, the years and a count-down's wheels end.
  for (auto& c : columns_)
    c.loops = mode_ != DatePickerMode::CountDownTimer && c.part != Part::Day && c.part != Part::Year;
  // The shares are scaled to a sum of 1: the time mode's two shares of 0.25 become 0.5 each.
  double total = 0;
  for (auto& c : columns_) total += c.share;
  for (auto& c : columns_) {
    c.share /= total;
    auto wheel = make<ScrollView>();
    wheel->initWithFrame({});
    wheel->setShowsVerticalScrollIndicator(false);
    wheel->setShowsHorizontalScrollIndicator(false);
    wheel->setScrollsToTop(false);
    wheel->setDelegate(wheelDelegate_);
    for (long r = 0; r < c.rows(); ++r) {
      auto label = make<Label>();
      label->initWithFrame({});
      label->setText(c.titles[static_cast<size_t>(r % c.count())]);
      label->setFont(Font::system(kFontSize));
      label->setTextAlignment(TextAlignment::Center);
      wheel->addSubview(label);
      c.labels.push_back(label);
    }
    auto tap = make<TapGestureRecognizer>();
    // The action holds a plain pointer, since the wheel holds the recogniser and a shared one
    // would close a cycle.
    ScrollView* raw = wheel.get();
    tap->initWithTarget(this, [this, raw](GestureRecognizer& g) {
      for (size_t i = 0; i < wheels_.size(); ++i) {
        if (wheels_[i].get() != raw) continue;
        const long rows = columns_[i].rows();
        const long row = std::clamp(static_cast<long>(std::floor(g.locationInView(raw).y / kRowHeight)), 0L, rows - 1);
        // A tap on the row already in the middle must stop before the flag is set: with no
        // animation to clear it, the end of a later turn from code would be taken for the user's.
        if (row == wheelRow(*raw)) return;
        columns_[i].userTurn = true;
        turnTo(i, row, true);
      }
    });
    wheel->addGestureRecognizer(tap);
    addSubview(wheel);
    wheels_.push_back(wheel);
  }
  for (auto& line : lines_) addSubview(line);
  layoutSubviews();
}

void DatePicker::layoutSubviews() {
  const Rect b = bounds();
  // Blank space above and below lets the first and last rows reach the middle: at a height of 216
  // the inset is (216 - 36) / 2 = 90, and row 0 sits at offset -90.
  const double inset = std::max(0.0, (b.height() - kRowHeight) / 2);
  double x = 0;
  for (size_t c = 0; c < wheels_.size(); ++c) {
    const double w = std::round(b.width() * columns_[c].share);
    auto& wheel = wheels_[c];
    // The last wheel takes what rounding leaves: a width of 321 splits into 161, 80 and 80.
    wheel->setFrame({x, 0, c + 1 == wheels_.size() ? b.width() - x : w, b.height()});
    const double width = wheel->frame().width();
    wheel->setContentSize({width, columns_[c].rows() * kRowHeight});
    for (size_t r = 0; r < columns_[c].labels.size(); ++r)
      columns_[c].labels[r]->setFrame({4, r * kRowHeight, width - 8, kRowHeight});
    wheel->setContentInset({inset, 0, inset, 0});
    x += w;
  }
  lines_[0]->setFrame({0, b.height() / 2 - kRowHeight / 2 - 0.5, b.width(), 0.5});
  lines_[1]->setFrame({0, b.height() / 2 + kRowHeight / 2, b.width(), 0.5});
  showValue(false);
}

long DatePicker::wheelRow(const ScrollView& wheel) const {
  // At least 1, so that the clamp's upper bound is not below 0 before the content has a size.
  // Clamping also covers a wheel pulled past its ends.
  const double rows = std::max(1.0, std::round(wheel.contentSize().height / kRowHeight));
  return static_cast<long>(
      std::clamp(std::round((wheel.contentOffset().y + wheel.contentInset().top) / kRowHeight), 0.0, rows - 1));
}

long DatePicker::rowOf(const ScrollView& wheel) const {
  const long row = wheelRow(wheel);
  for (size_t c = 0; c < wheels_.size(); ++c)
    if (wheels_[c].get() == &wheel && columns_[c].count() > 0) return row % columns_[c].count();
  return row;
}

void DatePicker::turnTo(size_t column, long wheelRow, bool animated) {
  auto& wheel = wheels_[column];
  const Point to{0, wheelRow * kRowHeight - wheel->contentInset().top};
  if (wheel->contentOffset() == to) return;
  wheel->setContentOffset(to, animated);
}

void DatePicker::turn(size_t column, long row, bool animated) {
  const Column& c = columns_[column];
  if (!c.loops) {
    turnTo(column, row, animated);
    return;
  }
  // Put in place, the row of the middle cycle; turned, the nearest row that stands for it, so
  // that the wheel turns the short way round (and is brought back to the middle when it settles).
  const long now = animated ? wheelRow(*wheels_[column]) : c.count() * (kCycles / 2), n = c.count();
  // An hour wheel turning from row 110 (hour 14) to hour 1: the same cycle gives 110 - 14 + 1 =
  // 97, which is 13 rows back and over half of 24; adding 24 gives 121, 11 rows on.
  long to = now - now % n + row;
  if (to - now > n / 2) to -= n;
  if (now - to > n / 2) to += n;
  turnTo(column, std::clamp(to, 0L, c.rows() - 1), animated);
}

void DatePicker::recentre(size_t column) {
  const Column& c = columns_[column];
  const auto& wheel = wheels_[column];
  if (!c.loops || wheel->isDragging() || wheel->isDecelerating()) return;
  // Hour row 200 is 200 % 24 = 8 and goes to 8 + 96 = 104, which has the same title, so the wheel
  // shows the same hour after the jump.
  const long row = wheelRow(*wheel) % c.count() + c.count() * (kCycles / 2);
  turnTo(column, row, false);
}

std::string DatePicker::selectedTitleOfWheel(size_t wheel) const {
  if (wheel >= wheels_.size()) return {};
  const long row = rowOf(*wheels_[wheel]);
  return row < columns_[wheel].count() ? columns_[wheel].titles[static_cast<size_t>(row)] : std::string();
}

void DatePicker::showValue(bool animated) {
  if (wheels_.empty()) return;
  const std::tm t = TimeZone::localTime(date_);
  const long hours = static_cast<long>(countDownDuration_ / 3600);
  const long minutes = static_cast<long>(std::fmod(countDownDuration_, 3600) / 60);
  for (size_t c = 0; c < columns_.size(); ++c) {
    const long rows = columns_[c].count();
    long row = 0;
    switch (columns_[c].part) {
      case Part::Day:
        row = static_cast<long>(localDay(date_) - firstDay_);
        break;
      case Part::Year:
        row = t.tm_year + 1900 - static_cast<long>(firstYear_);
        break;
      case Part::Month:
        row = t.tm_mon;
        break;
      case Part::MonthDay:
        row = t.tm_mday - 1;
        break;
      case Part::Hour:
        row = t.tm_hour;
        break;
      case Part::Minute:
        // Integer division picks the row at or before the minute: 47 with an interval of 15 is row
        // 3, showing 45, while the date keeps 47.
        row = t.tm_min / minuteInterval_;
        break;
      case Part::Hours:
        row = hours;
        break;
      case Part::Minutes:
        row = minutes / minuteInterval_;
        break;
    }
    turn(c, std::clamp(row, 0L, rows - 1), animated);
  }
  // Shaded here as well, because a wheel already in place does not scroll, although the limits or
  // the date, and with them the grey rows, may have changed.
  for (const auto& w : wheels_) wheelScrolled(*w);
}

double DatePicker::valueOfWheels() const {
  // Starts from the current date, so that whatever no wheel shows is kept: the seconds, or the day
  // in time mode.
  std::tm t = TimeZone::localTime(date_);
  std::vector<long> rows;
  for (const auto& w : wheels_) rows.push_back(rowOf(*w));
  for (size_t c = 0; c < columns_.size(); ++c) {
    const long row = rows[c];
    switch (columns_[c].part) {
      case Part::Day: {
        const std::tm d = calendarDay(firstDay_ + row);
        t.tm_year = d.tm_year, t.tm_mon = d.tm_mon, t.tm_mday = d.tm_mday;
        break;
      }
      case Part::Year:
        t.tm_year = static_cast<int>(firstYear_ + row - 1900);
        break;
      case Part::Month:
        t.tm_mon = static_cast<int>(row);
        break;
      case Part::MonthDay:
        t.tm_mday = static_cast<int>(row + 1);
        break;
      case Part::Hour:
        t.tm_hour = static_cast<int>(row);
        break;
      case Part::Minute:
        t.tm_min = static_cast<int>(row * minuteInterval_);
        break;
      case Part::Hours:
      case Part::Minutes:
        break;
    }
  }
  // A day the month does not have becomes its last.
  t.tm_mday = std::min(t.tm_mday, daysInMonth(t.tm_year + 1900, t.tm_mon + 1));
  return TimeZone::dateFromLocal(t);
}

void DatePicker::wheelSettled(const ScrollView& wheel) {
  auto keep = self<DatePicker>();
  for (size_t c = 0; c < wheels_.size(); ++c)
    if (wheels_[c].get() == &wheel) recentre(c);
  if (mode_ == DatePickerMode::CountDownTimer) {
    // Hour 1 and minute row 3 at an interval of 5 give 3600 + 900 = 4500 seconds. Both wheels at
    // zero give one minute.
    countDownDuration_ = std::max(60.0, rowOf(*wheels_[0]) * 3600.0 + rowOf(*wheels_[1]) * minuteInterval_ * 60.0);
    showValue(true);
    sendActionsForControlEvents(ControlEventValueChanged);
    return;
  }
  chooseDate(valueOfWheels());
}

void DatePicker::wheelScrolled(const ScrollView& wheel) {
  const int64_t minDay = minimumDate_ ? localDay(*minimumDate_) : INT64_MIN;
  const int64_t maxDay = maximumDate_ ? localDay(*maximumDate_) : INT64_MAX;
  for (size_t c = 0; c < wheels_.size(); ++c) {
    if (wheels_[c].get() != &wheel) continue;
    const double middle = wheel.contentOffset().y + wheel.bounds().height() / 2;
    // The rows in sight (and one more each way); the others are out of the wheel's bounds.
    const double reach = wheel.bounds().height() / 2 / kRowHeight + 1;
    // Offset 90 at height 216 puts the middle at 198, which is 5.5 rows down; with a reach of 4,
    // rows 1 to 10 are updated.
    const long first = std::max(0L, static_cast<long>(std::floor(middle / kRowHeight - reach)));
    const long last = std::min(static_cast<long>(columns_[c].labels.size()) - 1,
                               static_cast<long>(std::ceil(middle / kRowHeight + reach)));
    for (long r = first; r <= last; ++r) {
      const auto& label = columns_[c].labels[static_cast<size_t>(r)];
      const double away = std::abs((r + 0.5) * kRowHeight - middle) / kRowHeight;
      // A row on the middle line is opaque, its neighbours have 0.72, then 0.44 and 0.16; rows
      // farther out stay at 0.15.
      label->setAlpha(std::max(0.15, 1 - 0.28 * away));
      // Rows whose whole span lies outside the limits are grey.
      bool outside = false;
      const long r0 = r % columns_[c].count();
      if (columns_[c].part == Part::Day) {
        const int64_t day = firstDay_ + r;
        outside = day < minDay || day > maxDay;
      } else if ((columns_[c].part == Part::Hour || columns_[c].part == Part::Minute) &&
                 (minimumDate_ || maximumDate_)) {
        // Hours are judged on the value's day and minutes within its hour, so the greys change
        // with the other wheels. With a minimum of 10:30, hour 9 ends at 10:00 and is grey, while
        // hour 10 ends at 11:00 and is not. A grey row can still be picked; chooseDate then clamps
        // the result.
        std::tm t = TimeZone::localTime(date_);
        const bool hour = columns_[c].part == Part::Hour;
        if (hour)
          t.tm_hour = static_cast<int>(r0), t.tm_min = 0;
        else
          t.tm_min = static_cast<int>(r0) * minuteInterval_;
        t.tm_sec = 0;
        const double start = TimeZone::dateFromLocal(t), span = hour ? 3600.0 : 60.0 * minuteInterval_;
        outside = (minimumDate_ && start + span <= *minimumDate_) || (maximumDate_ && start > *maximumDate_);
      }
      label->setTextColor(outside ? Color{0.7, 0.7, 0.7, 1} : Color{0, 0, 0, 1});
    }
  }
}

}  // namespace kit
