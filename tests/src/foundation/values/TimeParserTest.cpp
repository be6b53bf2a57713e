/*
 * Checks how the time parser, the string utility and the free date helpers turn server texts and
 * timestamps into shown ages, dates and booking labels. The suite runs once with the device's zone
 * at Asia/Shanghai and once at UTC, and tests whose results depend on the zone pick the expected
 * value themselves. A settable clock holds "now" still, so an age is exactly what a test subtracts
 * from it. The parser is one shared object that keeps fields of its last parse, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/NSString+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "kit/core/DateFormatter.h"
#include "kit/core/Locale.h"
#include "support/LocalDate.h"
#include "support/TestEnvironment.h"

namespace {

constexpr double kNow = 1465992000;  // 2016-06-15 12:00:00 UTC, a Wednesday; 20:00 in Shanghai

// The server's text for an instant: UTC wall-clock time.
std::string serverText(double date) {
  // The explicit zero offset keeps this text independent of the zone under test; in local time the
  // ages would be eight hours out in Shanghai.
  kit::DateFormatter f("yyyy-MM-dd HH:mm:ss");
  f.setTimeZoneOffset(0);
  return f.stringFromDate(date);
}

using lqtest::localDate;

class TimeParser : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // Zone and clock are shared by the whole process, and some tests move the clock, so both are
    // set afresh before each test.
    kit::TimeZone::set(GetParam());
    lqtest::clock().setDate(kNow);
  }
  VZTimeParser& parser() { return *VZTimeParser::shareInstance(); }
};

TEST_P(TimeParser, RelativeAgeOfServerTextsAtItsBoundaries) {
  // Ages round down to whole minutes but never below one: 61 s gives 1, 121 s gives 2. The hour
  // form starts just past 3600 s, so exactly one hour still reads as 60 minutes. An age of zero or
  // less reads as "just now".
  struct Row {
    double ago;
    std::string shown;
  } rows[] = {
      {-10, "刚刚"},    {0, "刚刚"},        {1, "1分钟前"},     {45, "1分钟前"},   {60, "1分钟前"},     {61, "1分钟前"},
      {121, "2分钟前"}, {3599, "59分钟前"}, {3600, "60分钟前"}, {3601, "1小时前"}, {86400, "24小时前"},
  };
  for (const auto& r : rows) EXPECT_EQ(parser().parserTime(serverText(kNow - r.ago)), r.shown) << r.ago;
  // A blank or missing text falls back to one minute, not to an error text.
  EXPECT_EQ(parser().parserTime(std::string("  ")), "1分钟前");
  EXPECT_EQ(parser().parserTime(std::nullopt), "1分钟前");
  // A 26-character text with fraction and zone is read by its first 19 characters.
  EXPECT_EQ(parser().parserTime(serverText(kNow - 150) + ".123+08"), "2分钟前");
}

TEST_P(TimeParser, OldServerTextsShowTheLocalDate) {
  // 2016-06-13 20:00 UTC is 2016-06-14 04:00 in Shanghai.
  bool shanghai = kit::TimeZone::current() == "Asia/Shanghai";
  EXPECT_EQ(parser().parserTime(std::string("2016-06-13 20:00:00")), shanghai ? "2016-06-14" : "2016-06-13");
  // 25 hours before now is 11:00 UTC or 19:00 in Shanghai on the 14th, so both zones show the same
  // date.
  EXPECT_EQ(parser().parserTime(serverText(kNow - 25 * 3600)), "2016-06-14");
}

TEST_P(TimeParser, RelativeAgeOfTimestamps) {
  // Timestamps differ from server texts: zero and negative ages read as one minute, and a day form
  // covers ages past 86400 s up to and including 604800 s. One second more gives the date.
  struct Row {
    double ago;
    std::string shown;
  } rows[] = {
      {-10, "1分钟前"},    {0, "1分钟前"},   {60, "1分钟前"},   {61, "1分钟前"},        {3601, "1小时前"},
      {86400, "24小时前"}, {86401, "1天前"}, {604800, "7天前"}, {604801, "2016-06-08"},
  };
  for (const auto& r : rows) EXPECT_EQ(VZTimeParser::pasertTimestamp(kNow - r.ago), r.shown) << r.ago;
  // Seconds count whole: a timestamp text keeps its exact second.
  EXPECT_EQ(VZTimeParser::pasertTimestamp(date("1465991939")), "1分钟前");
  // 1465992000 − 1465991879 is 121 s, hence two minutes. A float steps by 128 s at this size and
  // could not hold the exact second.
  EXPECT_EQ(VZTimeParser::pasertTimestamp(date("1465991879")), "2分钟前");
}

TEST_P(TimeParser, BookingAndStoreFormatsUseLocalFields) {
  bool shanghai = kit::TimeZone::current() == "Asia/Shanghai";
  // 14:30 at UTC+8 is 06:30 UTC.
  EXPECT_EQ(parser().parserSubscribeTime(std::string("2016-06-15 14:30:00+0800")),
            shanghai ? "2016年6月15日 周三 14:30" : "2016年6月15日 周三 06:30");
  // Reads the field left by the parse just above; Sunday counts as 1, so Wednesday is 4.
  EXPECT_EQ(parser().weekday(), 4);
  EXPECT_EQ(parser().parserSubscribeButtonTime(std::string("2016-06-05 09:05:00+0800")),
            shanghai ? "06月05 周日 09点05分" : "06月05 周日 01点05分");
  EXPECT_EQ(parser().parserSubscribeTime(std::string("null")), "预约时间出错");
  EXPECT_EQ(parser().parserSubscribeTime(std::string("tomorrow")), "预约时间出错");
  // Booking texts are always written at UTC+8, whatever the device's zone.
  EXPECT_EQ(parser().parserUserSubscribeTime(kNow), "2016-06-15 20:00:00+0800");
  EXPECT_EQ(parser().parserSubscribeButtonTime(parser().parserUserSubscribeTime(kNow)),
            shanghai ? "06月15 周三 20点00分" : "06月15 周三 12点00分");

  // Built from local fields, so the texts expected below are the same in both zones.
  double march5 = localDate(2016, 3, 5, 8, 7, 9);
  EXPECT_EQ(parser().parserStoreGoodsDayTime(march5), "05/03");
  EXPECT_EQ(parser().parserStoreGoodsHourTime(march5), "08:07更新");
  EXPECT_EQ(parser().parserStoreGoodsWeekDay(march5), "星期六");
  EXPECT_EQ(parser().parserSubscribeYearTime(march5), "2016- 03- 05");
  EXPECT_EQ(parser().parserSubscribeMinuteTime(march5), "08:07:09");
  EXPECT_EQ(parser().month(), 3);
  EXPECT_EQ(parser().unitFlags(), 764u);

  EXPECT_EQ(parser().getWeekDay(1), "周日");
  // Weekdays start at 1. For 0 one lookup answers with an error text and the other with nothing.
  EXPECT_EQ(parser().getWeekDay(0), "时间出错");
  EXPECT_EQ(parser().getStoreWeekDay(7), "星期六");
  EXPECT_FALSE(parser().getStoreWeekDay(0).has_value());
}

TEST_P(TimeParser, TextsWithFractionsBecomeLocalTimes) {
  bool shanghai = kit::TimeZone::current() == "Asia/Shanghai";
  double shift = shanghai ? 28800 : 0;
  // The result is the parsed instant plus the zone's offset, so that reading it as UTC gives local
  // wall-clock time. Formatting it in the local zone would add the offset a second time.
  EXPECT_EQ(VZTimeParser::getNowDateFromatAnDate("2016-06-15 04:00:00.500GMT"), 1465963200.5 + shift);
  EXPECT_EQ(VZTimeParser::getNowDateFromatAnDate("2016-06-15 12:00:00GMT+08:00"), 1465963200 + shift);
  EXPECT_FALSE(VZTimeParser::getNowDateFromatAnDate("2016-06-15").has_value());
  // The fraction may follow the seconds without a dot, and the text result drops it.
  EXPECT_EQ(VZTimeParser::getNowStringFromatAnDate("2016-06-15 04:00:00123GMT"),
            shanghai ? "2016-06-15 12:00:00" : "2016-06-15 04:00:00");
  EXPECT_EQ(VZTimeParser::getNowTime(), shanghai ? "2016.06.15 20:00" : "2016.06.15 12:00");
  EXPECT_EQ(parser().calculateDateOffset(kNow), kNow + shift);
}

TEST_P(TimeParser, ServiceTimesWithoutAZoneAreUtcAndShowInTheDevicesZone) {
  // 2016-06-15 23:30:00 UTC is 07:30 on the 16th in Shanghai.
  const bool shanghai = kit::TimeZone::current() == "Asia/Shanghai";
  const double shift = shanghai ? 28800 : 0;
  for (const char* text : {"2016-06-15 23:30:00", "2016-06-15 23:30:00.000"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(VZTimeParser::getNowStringFromatAnDate(text), shanghai ? "2016-06-16 07:30:00" : "2016-06-15 23:30:00");
    EXPECT_EQ(VZTimeParser::getNowDateFromatAnDate(text), 1466033400 + shift);
    EXPECT_EQ(VZStringUtil::convertToUserDefaultTime(text), shanghai ? "2016-06-16 07:30" : "2016-06-15 23:30");
  }
  // A date alone, a time without seconds, a day that February lacks and plain words: all three
  // readers return nothing.
  for (const char* text : {"2016-06-15", "2016-06-15 23:30", "2016-02-30 10:00:00", "今天"}) {
    EXPECT_FALSE(VZTimeParser::getNowStringFromatAnDate(text)) << text;
    EXPECT_FALSE(VZTimeParser::getNowDateFromatAnDate(text)) << text;
    EXPECT_FALSE(VZStringUtil::convertToUserDefaultTime(text)) << text;
  }
}

TEST_P(TimeParser, StartOfTodayReadsAsTheLocalDateInUtc) {
  // The local date is taken first and then expressed as midnight UTC. The real start of that day
  // in Shanghai is eight hours earlier.
  EXPECT_EQ(VZTimeParser::getCurrentDateBeforeDawnDate(), 1465948800);  // 2016-06-15 00:00 UTC
  lqtest::clock().setDate(kNow + 5 * 3600);                             // 17:00 UTC: already the 16th in Shanghai
  bool shanghai = kit::TimeZone::current() == "Asia/Shanghai";
  EXPECT_EQ(VZTimeParser::getCurrentDateBeforeDawnDate(), shanghai ? 1466035200 : 1465948800);
}

TEST_P(TimeParser, SameDayTestsLookAcrossMonthEnds) {
  lqtest::clock().setDate(localDate(2016, 2, 1, 9));
  EXPECT_TRUE(isYesToday(localDate(2016, 1, 31, 23, 59)));
  EXPECT_FALSE(isToday(localDate(2016, 1, 31, 23, 59)));
  EXPECT_TRUE(isToday(localDate(2016, 2, 1, 0, 0)));
  EXPECT_TRUE(isToday(localDate(2016, 2, 1, 23, 59, 59)));
  EXPECT_FALSE(isYesToday(localDate(2016, 1, 30, 12)));
  // 31 December to 1 February is 1 + 31 = 32 days, counted across a year end.
  EXPECT_TRUE(calWithValue(localDate(2015, 12, 31), 32));
  lqtest::clock().setDate(localDate(2016, 1, 1, 9));
  EXPECT_TRUE(isYesToday(localDate(2015, 12, 31, 8)));
  EXPECT_FALSE(isThisYear(localDate(2015, 12, 31, 8)));
  EXPECT_TRUE(isThisYear(localDate(2016, 12, 31, 8)));
}

TEST_P(TimeParser, DateExtensions) {
  EXPECT_EQ(timestamp(1465992000.6), "1465992001");
  DateComponents c = components(localDate(2016, 3, 5, 8, 7, 9));
  // The last field is the weekday with Sunday as 1, so this Saturday is 7.
  EXPECT_EQ(c, (DateComponents{2016, 3, 5, 8, 7, 9, 7}));
  EXPECT_EQ(ymdDate(localDate(2016, 3, 5, 8, 7, 9)), localDate(2016, 3, 5));

  using namespace calendar_unit;
  // Months are taken before days: 31 January plus one month is held to 29 February, which leaves
  // one day.
  EXPECT_EQ(dateComponents(kYear | kMonth | kDay, localDate(2016, 1, 31), localDate(2016, 3, 1)),
            (DateComponents{0, 1, 1, 0, 0, 0, 0}));
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit.
  EXPECT_EQ(dateComponents(kDay | kHour | kMinute | kSecond, kNow, kNow + 90061),
            (DateComponents{0, 0, 1, 1, 1, 1, 0}));
  // −150 s is −2.5 minutes, cut toward zero.
  EXPECT_EQ(dateComponents(kMinute, kNow, kNow - 150), (DateComponents{0, 0, 0, 0, -2, 0, 0}));
  // With no months asked for, all that is left after one year goes into days: 15 June 2015 to 14
  // June 2016 is 365, because 29 February lies between.
  EXPECT_EQ(dateComponents(kYear | kDay, localDate(2014, 6, 15), localDate(2016, 6, 14)),
            (DateComponents{1, 0, 365, 0, 0, 0, 0}));

  // Timestamps are read as doubles: the exact second survives.
  EXPECT_EQ(date("1465992001"), 1465992001.0);
  // Leading blanks are skipped and reading stops where the number ends; a text without a number
  // gives 0.
  EXPECT_EQ(date("  12.5abc"), 12.5);
  EXPECT_EQ(date("abc"), 0.0);
}

// GoogleTest does not accept a slash in a parameter's name, so "Asia/Shanghai" needs a shorter
// one.
INSTANTIATE_TEST_SUITE_P(Zones, TimeParser, ::testing::Values("Asia/Shanghai", "UTC"),
                         [](const auto& info) { return std::string(info.param) == "UTC" ? "UTC" : "Shanghai"; });

}  // namespace
