/*
 * Formats instants and server texts as display strings. Methods that read a booking text check it,
 * parse it with the kept UTC+8 formatter, break the instant into dateComponents_ through fill and
 * print from the accessors; the store methods start directly at fill. Those components are shared
 * state, so a successful call overwrites the fields left by the one before. The age methods
 * measure an instant against the clock instead, and the static conversions build their own
 * formatters and keep nothing.
 */
#include "foundation/values/VZTimeParser.h"

#include <cmath>
#include <cstdio>

#include "foundation/values/VZStringUtil.h"
#include "kit/core/Clock.h"
#include "kit/core/Locale.h"
#include "kit/core/Singleton.h"
#include "kit/text/Text.h"

namespace {

// Output is cut at 127 bytes plus the terminator, so patterns must stay short. The arguments pass
// through varargs unconverted, which is why callers cast to long or long long to match %ld and
// %lld.
std::string format(const char* fmt, auto... args) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// Seconds from an instant to now, truncated toward zero.
int64_t elapsedSince(double date) {
  // An instant ahead of the clock gives a negative count; one less than a second away on either
  // side gives 0.
  return static_cast<int64_t>(kit::Clock::current().date() - date);
}

std::string localDay(double date) {
  return kit::DateFormatter("yyyy-MM-dd").stringFromDate(date);
}

constexpr const char* kBookingError = "预约时间出错";

}  // namespace

std::shared_ptr<VZTimeParser> VZTimeParser::shareInstance() {
  return kit::Singleton<VZTimeParser>::get();
}

// Built on first use, then kept. A formatter installed through setFormatter is returned as it is,
// without this pattern or the 28800-second (8-hour) offset.
const kit::DateFormatter& VZTimeParser::formatter() {
  if (!formatter_) {
    formatter_.emplace("yyyy-MM-dd HH:mm:ssZ");
    formatter_->setTimeZoneOffset(28800);
  }
  return *formatter_;
}

// Must run before the accessors are read for a new instant, since they look only at
// dateComponents_.
void VZTimeParser::fill(double date) {
  dateComponents_ = components(date);
}

std::string VZTimeParser::parserTime(const std::optional<std::string>& text) {
  if (!VZStringUtil::shareInstance()->isNONil(text)) return "1分钟前";
  std::string t = *text;
  // Keeps the 19 characters of the date and time, dropping a fraction or zone tail the pattern
  // below has no place for.
  if (kit::text::length(t) >= 25) t = kit::text::prefix(t, 19);
  auto parsed = kit::DateFormatter("yyyy-MM-dd HH:mm:ss").dateFromString(t);
  if (!parsed) return "1分钟前";
  // The parse took the text as local time, so adding the local offset undoes that: at UTC+8,
  // "08:00:00" was read as 00:00 UTC, and 28800 seconds more make it 08:00 UTC.
  double date = getOffsetDateWith(*parsed);  // the true instant of the UTC text
  int64_t s = elapsedSince(date);
  // The limits are exclusive: 3600 seconds still give "60分钟前", while 3601 give "1小时前". An instant
  // in the future falls through to "刚刚".
  if (s > 86400) return localDay(date);
  if (s > 3600) return format("%lld小时前", static_cast<long long>(s / 3600));
  if (s > 60) return format("%lld分钟前", static_cast<long long>(s / 60));
  if (s > 0) return "1分钟前";
  return "刚刚";
}

std::string VZTimeParser::pasertTimestamp(double timestamp) {
  int64_t s = elapsedSince(timestamp);
  // Exactly 604800 seconds still read "7天前"; one more switches to the date. Unlike parserTime,
  // zero and negative ages end as "1分钟前".
  if (s > 604800) return localDay(timestamp);
  if (s > 86400) return format("%lld天前", static_cast<long long>(s / 86400));
  if (s > 3600) return format("%lld小时前", static_cast<long long>(s / 3600));
  if (s > 60) return format("%lld分钟前", static_cast<long long>(s / 60));
  return "1分钟前";
}

std::string VZTimeParser::parserSubscribeTime(const std::optional<std::string>& text) {
  if (!VZStringUtil::shareInstance()->isNONil(text)) return kBookingError;
  auto date = formatter().dateFromString(*text);
  if (!date) return kBookingError;
  // Reached only after a successful parse, so the error returns leave the previous components in
  // place.
  fill(*date);
  return format("%ld年%ld月%ld日 %s %02ld:%02ld", long(year()), long(month()), long(day()),
                getWeekDay(weekday()).c_str(), long(hour()), long(minute()));
}

std::string VZTimeParser::parserSubscribeButtonTime(const std::optional<std::string>& text) {
  if (!VZStringUtil::shareInstance()->isNONil(text)) return kBookingError;
  auto date = formatter().dateFromString(*text);
  if (!date) return kBookingError;
  fill(*date);
  return format("%02ld月%02ld %s %02ld点%02ld分", long(month()), long(day()), getWeekDay(weekday()).c_str(),
                long(hour()), long(minute()));
}

// Uses the same formatter as the booking readers, so its text can be handed back to
// parserSubscribeTime.
std::string VZTimeParser::parserUserSubscribeTime(double date) {
  return formatter().stringFromDate(date);
}

std::string VZTimeParser::parserStoreGoodsHourTime(double date) {
  fill(date);
  return format("%02ld:%02ld更新", long(hour()), long(minute()));
}

std::string VZTimeParser::parserStoreGoodsDayTime(double date) {
  fill(date);
  return format("%02ld/%02ld", long(day()), long(month()));
}

std::optional<std::string> VZTimeParser::parserStoreGoodsWeekDay(double date) {
  fill(date);
  return getStoreWeekDay(weekday());
}

std::string VZTimeParser::parserSubscribeYearTime(double date) {
  fill(date);
  return format("%02ld- %02ld- %02ld", long(year()), long(month()), long(day()));
}

std::string VZTimeParser::parserSubscribeMinuteTime(double date) {
  fill(date);
  return format("%02ld:%02ld:%02ld", long(hour()), long(minute()), long(second()));
}

std::string VZTimeParser::getWeekDay(int64_t weekday) const {
  static const char* names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
  // Weekdays count from 1 for Sunday, so 4 picks names[3], "周三".
  return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "时间出错";
}

std::optional<std::string> VZTimeParser::getStoreWeekDay(int64_t weekday) const {
  static const char* names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  if (weekday < 1 || weekday > 7) return std::nullopt;
  return names[weekday - 1];
}

std::optional<double> VZTimeParser::serviceTimeWithoutZone(const std::string& text) {
  kit::DateFormatter utc("yyyy-MM-dd HH:mm:ss");
  utc.setTimeZoneOffset(0);
  auto date = utc.dateFromString(text);
  if (!date) {
    // Changing the pattern keeps the zero offset set above, so the second attempt is read as UTC
    // too.
    utc.setDateFormat("yyyy-MM-dd HH:mm:ss.SSS");
    date = utc.dateFromString(text);
  }
  return date;
}

std::optional<double> VZTimeParser::getNowDateFromatAnDate(const std::string& text) {
  kit::DateFormatter f("yyyy-MM-dd HH:mm:ss.SSSzzzz");
  auto date = f.dateFromString(text);
  if (!date) {
    f.setDateFormat("yyyy-MM-dd HH:mm:sszzzz");
    date = f.dateFromString(text);
  }
  // The zoneless reading comes last, as it assumes UTC and must not override a zone that the text
  // states.
  if (!date) date = serviceTimeWithoutZone(text);
  if (!date) return std::nullopt;
  return getOffsetDateWith(*date);
}

std::optional<std::string> VZTimeParser::getNowStringFromatAnDate(const std::string& text) {
  auto date = kit::DateFormatter("yyyy-MM-dd HH:mm:ssSSSzzzz").dateFromString(text);
  if (!date) date = serviceTimeWithoutZone(text);
  if (!date) return std::nullopt;
  kit::DateFormatter utc("yyyy-MM-dd HH:mm:ss");
  utc.setTimeZoneOffset(0);
  // The shift and the UTC formatter belong together: at UTC+8, 02:00 UTC becomes 10:00 and prints
  // as "10:00:00". A local formatter would add the offset twice.
  return utc.stringFromDate(getOffsetDateWith(*date));
}

std::string VZTimeParser::getNowTime() {
  return kit::DateFormatter("yyyy.MM.dd HH:mm").stringFromDate(kit::Clock::current().date());
}

double VZTimeParser::getOffsetDateWith(double date) {
  // The offset is looked up at the given instant, so daylight saving follows that date and not
  // today's.
  return date + static_cast<double>(kit::TimeZone::secondsFromGMT(date));
}

double VZTimeParser::getCurrentDateBeforeDawnDate() {
  DateComponents today = components(kit::Clock::current().date());
  std::string text = format("%ld-%ld-%ld 00:00:00", long(today.year), long(today.month), long(today.day));
  auto midnight = kit::DateFormatter("yy-MM-dd HH:mm:ss").dateFromString(text);
  // At UTC+8, local midnight of 5 March is 16:00 UTC on 4 March; the offset moves it to 00:00 UTC
  // on 5 March.
  return getOffsetDateWith(midnight.value_or(0));
}
