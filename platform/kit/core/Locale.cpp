/*
 * Keeps the process's zone name and locale identifier behind one mutex and converts between
 * seconds and broken-down times. Local conversions go through the C library, which takes its zone
 * from the TZ variable, so the stored name is written there before the first conversion and again
 * after each set(). The UTC conversions use neither the zone nor the lock.
 */
#include "kit/core/Locale.h"

#include <cstdlib>
#include <mutex>

namespace kit {
namespace {
std::mutex& mu() {
  static std::mutex m;
  return m;
}
std::string& zone() {
  static std::string z = [] {
    const char* tz = std::getenv("TZ");
    return std::string(tz && *tz ? tz : "Asia/Shanghai");
  }();
  return z;
}
std::string& locale() {
  static std::string l = "zh_CN";
  return l;
}
bool& applied() {
  static bool a = false;
  return a;
}
void apply() {
  if (applied()) return;
  ::setenv("TZ", zone().c_str(), 1);
  ::tzset();
  applied() = true;
}
}  // namespace

std::string TimeZone::current() {
  std::lock_guard lock(mu());
  return zone();
}

void TimeZone::set(const std::string& name) {
  std::lock_guard lock(mu());
  zone() = name;
  applied() = false;
  apply();
}

std::tm TimeZone::localTime(double date) {
  std::lock_guard lock(mu());
  apply();
  // The cast truncates toward zero, so a negative date is shifted down first: -0.5 becomes
  // -1.499999, then -1, the second that contains it.
  std::time_t t = static_cast<std::time_t>(date < 0 ? date - 0.999999 : date);
  std::tm out{};
  ::localtime_r(&t, &out);
  return out;
}

std::tm TimeZone::utcTime(double date) {
  std::time_t t = static_cast<std::time_t>(date < 0 ? date - 0.999999 : date);
  std::tm out{};
  ::gmtime_r(&t, &out);
  return out;
}

int64_t TimeZone::secondsFromGMT(double date) {
  return localTime(date).tm_gmtoff;
}

double TimeZone::dateFromLocal(std::tm local) {
  std::lock_guard lock(mu());
  apply();
  local.tm_isdst = -1;
  return static_cast<double>(std::mktime(&local));
}

double TimeZone::dateFromUtc(std::tm utc) {
  return static_cast<double>(::timegm(&utc));
}

std::string Locale::current() {
  std::lock_guard lock(mu());
  return locale();
}

void Locale::set(const std::string& identifier) {
  std::lock_guard lock(mu());
  locale() = identifier;
}

std::string Locale::preferredLanguage() {
  std::lock_guard lock(mu());
  // "en_US" gives "en"; an identifier without an underscore is returned whole.
  return locale().rfind("zh", 0) == 0 ? "zh-Hans" : locale().substr(0, locale().find('_'));
}

}  // namespace kit
