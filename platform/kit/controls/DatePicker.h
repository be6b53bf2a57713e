#pragma once

#include <optional>
#include <string>

#include "kit/controls/Control.h"

namespace kit {

enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

// Wheels for a date (seconds since 1970, UTC), kept within the minimum and maximum and on the
// minute interval. Setting the date from code sends nothing; the user's choice (chooseDate, as a
// wheel settles) sends value changed.
class DatePicker : public Control {
 public:
  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode m) { mode_ = m, setNeedsDisplay(); }
  double date() const { return date_; }
  void setDate(double date) { setDate(date, false); }
  void setDate(double date, bool animated);
  std::optional<double> minimumDate() const { return minimumDate_; }
  void setMinimumDate(std::optional<double> d);
  std::optional<double> maximumDate() const { return maximumDate_; }
  void setMaximumDate(std::optional<double> d);
  int minuteInterval() const { return minuteInterval_; }
  void setMinuteInterval(int m) { minuteInterval_ = m < 1 ? 1 : m; }
  double countDownDuration() const { return countDownDuration_; }
  void setCountDownDuration(double d) { countDownDuration_ = d; }
  // Locale and time-zone identifiers ("zh_CN", "Asia/Shanghai"); empty: the system's.
  const std::string& locale() const { return locale_; }
  void setLocale(std::string l) { locale_ = std::move(l); }
  const std::string& timeZone() const { return timeZone_; }
  void setTimeZone(std::string t) { timeZone_ = std::move(t); }

  // The user turns the wheels to a date: clamped, then value changed.
  void chooseDate(double date);
  Size sizeThatFits(Size size) const override { return {size.width > 0 ? size.width : 320, 216}; }

 private:
  double clamp(double d) const;
  DatePickerMode mode_ = DatePickerMode::DateAndTime;
  double date_ = 0;
  std::optional<double> minimumDate_, maximumDate_;
  int minuteInterval_ = 1;
  double countDownDuration_ = 0;
  std::string locale_, timeZone_;
  bool dateSet_ = false;
};

}  // namespace kit
