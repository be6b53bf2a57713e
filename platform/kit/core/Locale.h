#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace kit {

// The time zone local times are shown in. Settable (tests use Asia/Shanghai).
class TimeZone {
 public:
  static std::string current();
  static void set(const std::string& name);
  // Offset from UTC at a date (seconds since 1970), in seconds.
  static int64_t secondsFromGMT(double date);
  // Broken-down local time of a date.
  static std::tm localTime(double date);
  static std::tm utcTime(double date);
  // The date of a local broken-down time (tm_isdst is taken from the zone's rules).
  static double dateFromLocal(std::tm local);
  static double dateFromUtc(std::tm utc);
};

class Locale {
 public:
  // "zh_CN" unless set.
  static std::string current();
  static void set(const std::string& identifier);
  // "zh-Hans" first unless set.
  static std::string preferredLanguage();
};

}  // namespace kit
