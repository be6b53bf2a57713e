#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/values/NSDate+Extend.h"
#include "kit/core/DateFormatter.h"
#include "kit/core/Make.h"

// Turns the service's times into what screens show: relative ages, booking times with weekday
// names, the update stamps of goods lists and local instants for count-downs. Server texts
// "yyyy-MM-dd HH:mm:ss" are UTC; instants are seconds since 1970 UTC; "now" is the platform clock.
class VZTimeParser : public kit::Object {
 public:
  static std::shared_ptr<VZTimeParser> shareInstance();

  // "yyyy-MM-dd HH:mm:ssZ" at UTC+8: reads and writes booking times.
  const kit::DateFormatter& formatter();
  void setFormatter(kit::DateFormatter formatter) { formatter_ = std::move(formatter); }
  // The fields of the last booking or store format operation.
  const DateComponents& dateComponents() const { return dateComponents_; }
  void setDateComponents(const DateComponents& components) { dateComponents_ = components; }
  // Year, month, day, hour, minute, second and weekday.
  uint64_t unitFlags() const { return 764; }
  int64_t year() const { return dateComponents_.year; }
  int64_t month() const { return dateComponents_.month; }
  int64_t day() const { return dateComponents_.day; }
  int64_t hour() const { return dateComponents_.hour; }
  int64_t minute() const { return dateComponents_.minute; }
  int64_t second() const { return dateComponents_.second; }
  int64_t weekday() const { return dateComponents_.weekday; }

  // "刚刚", "1分钟前", "%lld分钟前", "%lld小时前", then the local date "yyyy-MM-dd".
  std::string parserTime(const std::optional<std::string>& text);
  // "%ld年%ld月%ld日 %@ %02ld:%02ld" of a booking time text; "预约时间出错" when it is missing.
  std::string parserSubscribeTime(const std::optional<std::string>& text);
  // "%02ld月%02ld %@ %02ld点%02ld分" of a booking time text.
  std::string parserSubscribeButtonTime(const std::optional<std::string>& text);
  // The booking time text of an instant ("yyyy-MM-dd HH:mm:ss+0800").
  std::string parserUserSubscribeTime(double date);
  std::string parserStoreGoodsHourTime(double date);                  // "%02ld:%02ld更新"
  std::string parserStoreGoodsDayTime(double date);                   // "%02ld/%02ld", day then month
  std::optional<std::string> parserStoreGoodsWeekDay(double date);    // "星期三"
  std::string parserSubscribeYearTime(double date);                   // "%02ld- %02ld- %02ld"
  std::string parserSubscribeMinuteTime(double date);                 // "%02ld:%02ld:%02ld"
  std::string getWeekDay(int64_t weekday) const;                      // "周三", "时间出错"
  std::optional<std::string> getStoreWeekDay(int64_t weekday) const;  // "星期三", nothing
  double calculateDateOffset(double date) const { return getOffsetDateWith(date); }

  // Age of a Unix timestamp: "1分钟前" ... "%lld天前", then the local date.
  static std::string pasertTimestamp(double timestamp);
  // The service's usual time text without a zone, "yyyy-MM-dd HH:mm:ss" (a fraction ".SSS"
  // allowed), read as UTC: the instant, none for any other text.
  static std::optional<double> serviceTimeWithoutZone(const std::string& text);
  // A server text with fraction and zone (or the zoneless UTC form), as the instant shifted by
  // the local offset.
  static std::optional<double> getNowDateFromatAnDate(const std::string& text);
  // A server text "yyyy-MM-dd HH:mm:ssSSSzzzz" (or the zoneless UTC form) as local wall-clock
  // text "yyyy-MM-dd HH:mm:ss".
  static std::optional<std::string> getNowStringFromatAnDate(const std::string& text);
  // Now as "yyyy.MM.dd HH:mm".
  static std::string getNowTime();
  // The instant plus the local zone's offset from UTC at it.
  static double getOffsetDateWith(double date);
  // The instant whose UTC reading is today's local date at 00:00:00.
  static double getCurrentDateBeforeDawnDate();

 private:
  void fill(double date);
  std::optional<kit::DateFormatter> formatter_;
  DateComponents dateComponents_;
};
