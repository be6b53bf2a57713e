#pragma once

#include <ctime>

#include "kit/core/Locale.h"

namespace lqtest {

// A moment given on the device's calendar and clock, in its time zone; a day, hour or minute past
// its range runs on into the next (the 32nd of March is the 1st of April).
inline double localDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  return kit::TimeZone::dateFromLocal(t);
}

}  // namespace lqtest
