/*
 * Does calendar arithmetic on instants in the device's time zone: splitting them into fields,
 * finding the start of a day, comparing days with today and measuring spans. Most of it goes
 * through broken-down local time, and one helper, adding, shifts an instant by whole units.
 * dateComponents is built on that helper, so its spans follow the same month-end and
 * daylight-saving rules.
 */
#include "foundation/values/NSDate+Extend.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "kit/core/Clock.h"
#include "kit/core/Locale.h"

namespace {

std::tm localFields(double date) {
  return kit::TimeZone::localTime(std::floor(date));
}

// Days since 1970-01-01 of a calendar date (a pure calendar count, no zone involved).
int64_t dayNumber(int year, int month0, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month0;
  tm.tm_mday = day;
  return static_cast<int64_t>(std::floor(kit::TimeZone::dateFromUtc(tm) / 86400.0));
}

// The instant shifted by n units of a calendar field, in local time; a day past the end of a
// month becomes the month's last day, as the platform's calendar does.
double adding(double date, uint64_t unit, int64_t n) {
  std::tm tm = localFields(date);
  // Broken-down time holds whole seconds, so the fraction is put back at the end; floor keeps it
  // non-negative before 1970.
  double fraction = date - std::floor(date);
  switch (unit) {
    case calendar_unit::kYear:
    case calendar_unit::kMonth: {
      int64_t months = tm.tm_year * 12LL + tm.tm_mon + (unit == calendar_unit::kYear ? 12 * n : n);
      // Floor division, so that months before 1900 fall in the right year: -1 gives year -1, month
      // 11.
      int year = static_cast<int>(months / 12 - (months % 12 < 0 ? 1 : 0));
      int month = static_cast<int>(months - year * 12LL);
      std::tm probe{};
      probe.tm_year = year;
      probe.tm_mon = month + 1;
      // Day 0 of the next month is this month's last day: 31 January plus one month is cut to 28
      // or 29 February.
      probe.tm_mday = 0;  // last day of the month
      std::tm last = kit::TimeZone::utcTime(kit::TimeZone::dateFromUtc(probe));
      tm.tm_year = year;
      tm.tm_mon = month;
      tm.tm_mday = std::min(tm.tm_mday, last.tm_mday);
      return kit::TimeZone::dateFromLocal(tm) + fraction;
    }
    case calendar_unit::kDay:
      // Moves the calendar day and keeps the clock time, which adding 86400 seconds would not do
      // across a daylight-saving change.
      tm.tm_mday += static_cast<int>(n);
      return kit::TimeZone::dateFromLocal(tm) + fraction;
    case calendar_unit::kHour:
      return date + 3600.0 * static_cast<double>(n);
    case calendar_unit::kMinute:
      return date + 60.0 * static_cast<double>(n);
    default:
      return date + static_cast<double>(n);
  }
}

}  // namespace

std::string timestamp(double date) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", date);
  return buf;
}

DateComponents components(double date) {
  std::tm tm = localFields(date);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday + 1};
}

bool isThisYear(double date) {
  return components(date).year == components(kit::Clock::current().date()).year;
}

double ymdDate(double date) {
  std::tm tm = localFields(date);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  return kit::TimeZone::dateFromLocal(tm);
}

bool calWithValue(double date, int64_t n) {
  std::tm day = localFields(date);
  std::tm today = localFields(kit::Clock::current().date());
  // Whole day numbers are compared, so the time of day plays no part.
  return dayNumber(day.tm_year + 1900, day.tm_mon, day.tm_mday) + n ==
         dayNumber(today.tm_year + 1900, today.tm_mon, today.tm_mday);
}

bool isToday(double date) {
  return calWithValue(date, 0);
}
bool isYesToday(double date) {
  return calWithValue(date, 1);
}

DateComponents dateComponents(uint64_t unitFlags, double fromDate, double toDate) {
  DateComponents out;
  const int sign = toDate >= fromDate ? 1 : -1;
  double at = fromDate;
  auto take = [&](uint64_t unit, int64_t& field, double approxSeconds) {
    // A unit not asked for leaves its field 0 and its time to the smaller units.
    if (!(unitFlags & unit)) return;
    // Start from an estimate and correct it, so that long spans stay cheap.
    int64_t n = static_cast<int64_t>(std::floor(std::fabs(toDate - at) / approxSeconds));
    n = n > 0 ? n - 1 : 0;
    while (n > 0 && sign * (adding(at, unit, sign * n) - toDate) > 0) --n;
    while (sign * (adding(at, unit, sign * (n + 1)) - toDate) <= 0) ++n;
    field = sign * n;
    // The next smaller unit measures what is left from here. 31 January to 1 March 2023 in months
    // and days: one month reaches 28 February, then one day.
    at = adding(at, unit, sign * n);
  };
  take(calendar_unit::kYear, out.year, 366 * 86400.0);
  take(calendar_unit::kMonth, out.month, 31 * 86400.0);
  take(calendar_unit::kDay, out.day, 86400.0);
  take(calendar_unit::kHour, out.hour, 3600.0);
  take(calendar_unit::kMinute, out.minute, 60.0);
  take(calendar_unit::kSecond, out.second, 1.0);
  return out;
}
