#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Control.h"

namespace kit {

class ScrollView;
class ScrollViewDelegate;

enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

// The platform's date picker: a wheel for each part of the value (date and time: the day, the
// hour and the minute; date: the year, the month and the day; time: the hour and the minute;
// count-down: hours and minutes), each a column of rows of text that fade away from the middle,
// the chosen rows on the middle line between two hairlines. A date is seconds since 1970, UTC;
// the wheels read and show it in the device's time zone (kit::TimeZone).
//
// The hour, minute, month and day-of-month wheels go round (after 23 comes 00 again, without
// changing the day); the day wheel of date and time, the years and a count-down's wheels end.
//
// A finger drags a wheel's rows; released, the wheel settles on the row nearest where it stops
// (decelerating first when flicked), and a tap on a row turns it to the middle. When a wheel has
// settled, the value follows the wheels (keeping its seconds), is kept within the minimum and
// maximum and on the minute interval, the wheels turn to it when it differs, and value changed is
// sent. Days, hours and minutes wholly outside the minimum and maximum are drawn grey. Setting the date from code turns
// the wheels and sends nothing.
class DatePicker : public Control {
 public:
  static constexpr double kRowHeight = 36;

  DatePicker();
  ~DatePicker() override;
  void initWithFrame(const Rect& frame) override;

  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode m);
  double date() const { return date_; }
  void setDate(double date) { setDate(date, false); }
  void setDate(double date, bool animated);
  std::optional<double> minimumDate() const { return minimumDate_; }
  void setMinimumDate(std::optional<double> d);
  std::optional<double> maximumDate() const { return maximumDate_; }
  void setMaximumDate(std::optional<double> d);
  // Minutes between the minute wheel's rows (1 to 30, a divisor of 60; others are taken as 1).
  int minuteInterval() const { return minuteInterval_; }
  void setMinuteInterval(int m);
  // Seconds, in count-down mode: whole minutes, one at least.
  double countDownDuration() const { return countDownDuration_; }
  void setCountDownDuration(double d);
  // Locale and time-zone identifiers ("zh_CN", "Asia/Shanghai") as callers set them; the wheels
  // follow the device's.
  const std::string& locale() const { return locale_; }
  void setLocale(std::string l) { locale_ = std::move(l); }
  const std::string& timeZone() const { return timeZone_; }
  void setTimeZone(std::string t) { timeZone_ = std::move(t); }

  // The user turns the wheels to a date: clamped, put on the minute interval (the nearest),
  // shown, then value changed.
  void chooseDate(double date);
  Size sizeThatFits(Size size) const override { return {size.width > 0 ? size.width : 320, 216}; }

  // The wheels, left to right, and the text of a wheel's row on the middle line.
  const std::vector<std::shared_ptr<ScrollView>>& wheels() const { return wheels_; }
  std::string selectedTitleOfWheel(size_t wheel) const;

  void layoutSubviews() override;

 private:
  struct Column;
  class WheelDelegate;
  double clamp(double d) const;
  double onInterval(double d) const;
  // Builds the columns and their wheels for the mode, the limits and the value.
  void rebuild();
  // The value's day or year has no row of its wheel.
  bool outsideRows() const;
  void showValue(bool animated);
  // The value the wheels' settled rows give, before limits.
  double valueOfWheels() const;
  void wheelSettled(const ScrollView& wheel);
  void wheelScrolled(const ScrollView& wheel);
  // The row of the wheel on the middle line, and what it stands for (a row of a looping wheel's
  // cycle).
  long wheelRow(const ScrollView& wheel) const;
  long rowOf(const ScrollView& wheel) const;
  // Turns a wheel to a row of its own, or to the nearest row that stands for `row`.
  void turnTo(size_t column, long wheelRow, bool animated);
  void turn(size_t column, long row, bool animated);
  // A looping wheel at rest goes to the same row of its middle cycle.
  void recentre(size_t column);

  DatePickerMode mode_ = DatePickerMode::DateAndTime;
  double date_ = 0;
  std::optional<double> minimumDate_, maximumDate_;
  int minuteInterval_ = 1;
  double countDownDuration_ = 0;
  std::string locale_, timeZone_;
  bool dateSet_ = false;
  std::vector<Column> columns_;
  std::vector<std::shared_ptr<ScrollView>> wheels_;
  std::vector<std::shared_ptr<View>> lines_;
  std::shared_ptr<WheelDelegate> wheelDelegate_;
  // Rows of the date-and-time day wheel and the date year wheel start here.
  int64_t firstDay_ = 0, firstYear_ = 0;
};

}  // namespace kit
