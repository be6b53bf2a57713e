/*
 * Prepares the days and hours a customer may pick from and hands both to the base sheet's build(),
 * which draws them. The base calls confirm() with the picked time, and that passes it to the
 * delegate with its day and hour texts. The delegate is held weakly, so a picker that outlives it
 * reports to nobody.
 */
#include "booking/VZSelectTimeOfHomeView.h"

#include <nlohmann/json.hpp>

#include "booking/VZSelectTimeOfHomeViewDelegate.h"
#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZTimeParser.h"
#include "kit/core/Clock.h"
#include "lq/Convert.h"

void VZSelectTimeOfHomeView::initWithFrame(const kit::Rect& frame, const nlohmann::json* busyWeekArray,
                                           const std::vector<int64_t>& businessHour, int64_t delayDays) {
  int64_t first = 8, last = 20;
  // Half-hour numbers become hours by integer division: {16, 41} gives 8 to 20.
  if (businessHour.size() >= 2) first = businessHour[0] / 2, last = businessHour[1] / 2;
  std::vector<int64_t> hours;
  for (int64_t h = std::max<int64_t>(first, 0); h <= last && h < 24; ++h) hours.push_back(h);
  const double today = ymdDate(kit::Clock::current().date());
  std::vector<Day> days;
  // `d` counts from today even when `delayDays` skips days, so it also indexes `busyWeekArray`; a
  // delay of 7 or more leaves no days.
  for (int64_t d = std::max<int64_t>(delayDays, 0); d < 7; ++d) {
    const double start = today + 86400.0 * static_cast<double>(d);
    Day day{d == 0   ? "今天"
            : d == 1 ? "明天"
                     : VZTimeParser::shareInstance()->getWeekDay(components(start).weekday),
            start,
            {}};
    if (busyWeekArray && busyWeekArray->is_array() && static_cast<size_t>(d) < busyWeekArray->size()) {
      const auto& busy = (*busyWeekArray)[static_cast<size_t>(d)];
      if (busy.is_array())
        for (const auto& slot : busy)
          if (auto n = lq::convert::integerOf(slot)) day.busyHalfHours.push_back(*n);
    }
    days.push_back(std::move(day));
  }
  build(frame, std::move(days), std::move(hours));
}

void VZSelectTimeOfHomeView::confirm(double date) {
  if (auto d = delegate_.lock()) d->clickSelectTimeOkWithDate(date, chosenDayText(), chosenHourText());
}
