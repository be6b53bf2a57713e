#pragma once

#include <cstdint>
#include <string>

// Operations on an instant (seconds since 1970 UTC; the receiver is the first argument), in the
// Gregorian calendar of the device's current time zone.

// Calendar fields of an instant, or differences between two instants. The weekday runs from
// 1 (Sunday) to 7 (Saturday).
struct DateComponents {
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
  bool operator==(const DateComponents&) const = default;
};

// Calendar unit bits.
namespace calendar_unit {
inline constexpr uint64_t kYear = 4, kMonth = 8, kDay = 16, kHour = 32, kMinute = 64, kSecond = 128, kWeekday = 512;
}

// Whole seconds since 1970 as text ("%.0f", rounded).
std::string timestamp(double date);
// Year, month, day, hour, minute and second of the instant.
DateComponents components(double date);
bool isThisYear(double date);
// The start (00:00:00) of the instant's day.
double ymdDate(double date);
// True when the instant's calendar day, n days later, is today.
bool calWithValue(double date, int64_t n);
bool isToday(double date);
bool isYesToday(double date);
// The differences between two instants in the given units (largest unit first).
DateComponents dateComponents(uint64_t unitFlags, double fromDate, double toDate);
