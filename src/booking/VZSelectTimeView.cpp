/*
 * Turns a shop's opening and closing times into whole hours, pairs them with seven days and lets
 * the base sheet draw the choice. The days carry no busy half hours, so only hours already past
 * are closed to the user. The base calls confirm() with the picked time, which goes on to the
 * weakly held delegate.
 */
#include "booking/VZSelectTimeView.h"

#include "booking/VZSelectTimeViewDelegate.h"
#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZTimeParser.h"
#include "kit/core/Clock.h"

void VZSelectTimeView::initWithFrame(const kit::Rect& frame, const std::optional<std::string>& startTime,
                                     const std::optional<std::string>& endTime) {
  int64_t minute = 0;
  int64_t first = vztimechoice::hourOf(startTime, &minute).value_or(10);
  // Only full hours are offered, so an opening at 10:30 starts the list at 11.
  if (minute > 0) ++first;
  const int64_t last = vztimechoice::hourOf(endTime).value_or(22);
  std::vector<int64_t> hours;
  for (int64_t h = first; h <= last && h < 24; ++h) hours.push_back(h);
  const double today = ymdDate(kit::Clock::current().date());
  std::vector<Day> days;
  for (int64_t d = 0; d < 7; ++d) {
    const double start = today + 86400.0 * static_cast<double>(d);
    std::string title = d == 0   ? "今天"
                        : d == 1 ? "明天"
                                 : VZTimeParser::shareInstance()->getWeekDay(components(start).weekday);
    days.push_back({title, start, {}});
  }
  build(frame, std::move(days), std::move(hours));
}

void VZSelectTimeView::confirm(double date) {
  if (auto d = delegate_.lock()) d->selectDate(date);
}
