#include "kit/controls/DatePicker.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Clock.h"

namespace kit {

double DatePicker::clamp(double d) const {
  if (minimumDate_ && d < *minimumDate_) d = *minimumDate_;
  if (maximumDate_ && d > *maximumDate_) d = *maximumDate_;
  return d;
}

void DatePicker::setDate(double date, bool) {
  date_ = clamp(date);
  dateSet_ = true;
  setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<double> d) {
  minimumDate_ = d;
  if (dateSet_) date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<double> d) {
  maximumDate_ = d;
  if (dateSet_) date_ = clamp(date_);
}

void DatePicker::chooseDate(double date) {
  double step = 60.0 * minuteInterval_;
  if (minuteInterval_ > 1) date = std::round(date / step) * step;
  date_ = clamp(date);
  dateSet_ = true;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEventValueChanged);
}

}  // namespace kit
