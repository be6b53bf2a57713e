/*
 * Checks the general text helpers of VZStringUtil together with placeText: presence tests,
 * validators, measuring, cleaning, number and name texts, dates, JSON and the user agent. Many
 * helpers take optional or JSON values, so absent, null and non-text inputs are tried beside
 * ordinary ones. The measuring, date and user agent tests also depend on process-wide state,
 * namely the text measurer, the time zone and the current device. Their expected values hold only
 * for the state in force at that point, so the order of the steps inside them matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/values/VZPlaceText.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/Locale.h"
#include "kit/system/Device.h"
#include "kit/text/TextMeasurer.h"

namespace {

using namespace std::string_literals;

TEST(StringUtilPresence, IsNONilRejectsThePlaceholdersOfNothing) {
  auto util = VZStringUtil::shareInstance();
  ASSERT_EQ(util, VZStringUtil::shareInstance());
  struct Row {
    std::string text;
    bool present;
  } rows[] = {
      {"", false},          {"   ", false},    {"\t\u3000 ", false}, {" null ", false},  {"null", false},
      {"(null)", false},    {"<null>", false}, {"\" \"", false},     {" \" \" ", false}, {"*nil description*", false},
      {"\n", true},         {"0", true},       {"NULL", true},       {"美甲", true},     {" a ", true},
      {"\U0001F485", true},
  };
  for (const auto& r : rows) EXPECT_EQ(util->isNONil(r.text), r.present) << "'" << r.text << "'";
  EXPECT_FALSE(util->isNONil(nullptr));
  EXPECT_FALSE(util->isNONil(std::optional<std::string>()));
  // A JSON value must hold text to count as present: the number 12 is rejected, the string "1" is
  // accepted.
  EXPECT_FALSE(util->isNONil(nlohmann::json(12)));
  EXPECT_FALSE(util->isNONil(nlohmann::json(nullptr)));
  EXPECT_FALSE(util->isNONil(nlohmann::json::object()));
  EXPECT_TRUE(util->isNONil(nlohmann::json("1")));
}

TEST(StringUtilPresence, BlankTestTrimsLineBreaksToo) {
  EXPECT_TRUE(VZStringUtil::isBlankString("\n"));
  EXPECT_TRUE(VZStringUtil::isBlankString(" \t\r\n "));
  EXPECT_TRUE(VZStringUtil::isBlankString(nullptr));
  EXPECT_TRUE(VZStringUtil::isBlankString(nlohmann::json(nullptr)));
  // Blank means only white space here; the word "null" is not blank, although isNONil rejects it.
  EXPECT_FALSE(VZStringUtil::isBlankString("null"));
  EXPECT_FALSE(VZStringUtil::isBlankString(" x "));
}

TEST(StringUtilPresence, CheckNullClearsJsonNulls) {
  nlohmann::json item = {{"user_id", "7"}, {"nick", nullptr}, {"portrait", nullptr}, {"n", 0}};
  // The object is changed in place: keys with a null value are removed, while a zero is a real
  // value and stays.
  VZStringUtil::checkNull(item);
  EXPECT_EQ(item, (nlohmann::json{{"user_id", "7"}, {"n", 0}}));
}

TEST(StringUtilValidators, PhoneEmailAndIdentityCard) {
  struct Row {
    std::string text;
    bool ok;
  } phones[] = {
      {"13800138000", true},
      {"+8613800138000", true},
      {"010-62345678", true},
      {",123", true},
      {"0" + std::string(20, '1'), true},
      {"9" + std::string(20, '1'), true},
      {"138 0013 8000", false},
      {"1" + std::string(20, '2'), false},
      {"", false},
      {"(010)6234", false},
      {"138.0013", false},
      {"null", false},
  };
  for (const auto& r : phones) EXPECT_EQ(VZStringUtil::checkIsPhoneNumber(r.text), r.ok) << r.text;
  EXPECT_FALSE(VZStringUtil::checkIsPhoneNumber(std::nullopt));

  // The last part of the domain passes with two letters (cn) and four (info), and fails with one
  // (c) and six (museum).
  Row emails[] = {
      {"nail@lacquer.cn", true}, {"a.b_c%d+e-f@mail.shop.info", true},
      {"x@y.museum", false},     {"x@y", false},
      {"@y.com", false},         {"x y@y.com", false},
      {"美甲@y.com", false},     {"x@y.c", false},
  };
  for (const auto& r : emails) EXPECT_EQ(VZStringUtil::checkIsEmail(r.text), r.ok) << r.text;
  EXPECT_FALSE(VZStringUtil::checkIsEmail(std::nullopt));

  // Only the shape is checked. The first two cards share their 17 leading digits yet pass with
  // both X and 1 at the end, so no check digit is calculated. Both 15 and 18 characters are
  // accepted, 16 are not.
  Row cards[] = {
      {"11010519491231002X", true},  {"110105194912310021", true},
      {"11010519491231002x", true},  {"110105491231002", true},
      {"11010549123100X", true},     {"1101051949123100", false},
      {"11010519491231002Y", false}, {"", false},
  };
  for (const auto& r : cards) EXPECT_EQ(VZStringUtil::validateIdentityCard(r.text), r.ok) << r.text;
}

TEST(StringUtilMeasuring, UsesTheTextMeasurerAndOldSystemsGiveZero) {
  // With these factors and a font of size 10, a Latin character is 5 points wide and a line is 12
  // high, which gives the numbers below.
  kit::ScopedTextMeasurer fixed(std::make_shared<kit::FixedTextMeasurer>(0.5, 1.2));
  kit::Font font = kit::Font::named("FZLanTingHeiS-EL-GB", 10);
  EXPECT_EQ(VZStringUtil::getLabelLength("", font, 20), 0);
  EXPECT_DOUBLE_EQ(VZStringUtil::getLabelLength("abcd", font, 20), 20);
  // Chinese characters take the full font size: 2 × 10 = 20, as wide as four Latin letters.
  EXPECT_DOUBLE_EQ(VZStringUtil::getLabelLength("美甲", font, 20), 20);
  // Ten characters of 5 points wrap into two lines at a width of 30.
  EXPECT_DOUBLE_EQ(VZStringUtil::getLabelHeight("abcdefghij", font, 30), 24);
  kit::Size size = VZStringUtil::getSizeWith("abcdefghij", font, {30, 1000});
  EXPECT_DOUBLE_EQ(size.width, 30);
  EXPECT_DOUBLE_EQ(size.height, 24);
  EXPECT_DOUBLE_EQ(VZStringUtil::getSizeWith("abcdefghij", font, {30, 12}).height, 12) << "cut at the bound";
  EXPECT_DOUBLE_EQ(VZStringUtil::getLineSpaceSizeWithNewSpace(4, "ab", font, {100, 100}).width, 10);

  // From here on the device reports system 6.1, where measuring gives zero even for text that has
  // a size. The checks for newer systems must therefore come before this line.
  kit::Device::current().setSystemVersionForTests("6.1");
  EXPECT_EQ(VZStringUtil::getLabelLength("abcd", font, 20), 0);
  EXPECT_EQ(VZStringUtil::getLabelHeight("abcd", font, 20), 0);
  EXPECT_EQ(VZStringUtil::getSizeWith("abcd", font, {30, 30}), kit::Size{});
}

TEST(StringUtilCleaning, TrimsRemovesAndCuts) {
  EXPECT_EQ(VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr(" \t美甲 店\t "), "美甲 店");
  EXPECT_EQ(VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr("null"), "");
  EXPECT_EQ(VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr("(null)"), "");
  EXPECT_EQ(VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr(" a\n"), "a\n") << "line breaks stay";
  // Plain spaces are removed everywhere, also inside the number, but the tab stays.
  EXPECT_EQ(VZStringUtil::backRemoveOfSpaceNewStrWithOldStr(" 138 0013\t8000 "), "1380013\t8000");
  EXPECT_EQ(VZStringUtil::backRemoveOfSpaceNewStrWithOldStr(std::nullopt), "");
  EXPECT_EQ(VZStringUtil::clearBridgeWithStr("138-0013-8000"), "13800138000");
  EXPECT_EQ(VZStringUtil::clearBridgeWithStr(std::nullopt), "");
  EXPECT_EQ(VZStringUtil::getPerfixNumberWithIndex(2, "美甲店"s), "美甲");
  EXPECT_EQ(VZStringUtil::getPerfixNumberWithIndex(3, "美甲店"s), "美甲店");
  EXPECT_EQ(VZStringUtil::getPerfixNumberWithIndex(2, "😀a"s), "😀") << "two UTF-16 units";
  // An absent text stays absent here, whereas the removing helpers above turn it into an empty
  // one.
  EXPECT_FALSE(VZStringUtil::getPerfixNumberWithIndex(2, std::nullopt).has_value());
}

TEST(StringUtilNumbers, TenThousandsFloatsAndRows) {
  struct Row {
    std::string count, shown;
  } rows[] = {{"9999", "9999"},
              {"12345", "1.2万"},
              {"100000", "10.0万"},
              {"123456", "12.3万"},
              {"1234567", "123.4万"},
              {"99999", "9.9万"},
              {"", ""}};
  // From 10000 on, the count is divided by ten thousand and cut, not rounded, to one decimal:
  // 1234567 is 123.4567 and shows 123.4, and 99999 shows 9.9 instead of 10.0.
  for (const auto& r : rows) EXPECT_EQ(VZStringUtil::backNewStrWithOldStr(r.count), r.shown) << r.count;
  EXPECT_FALSE(VZStringUtil::backNewStrWithOldStr(std::nullopt).has_value());

  struct FloatRow {
    float value;
    std::string text;
  } floats[] = {{12.0f, "12.00"}, {12.5f, "12.5"},    {12.25f, "12.25"},
                {0.0f, "0.00"},   {100.0f, "100.00"}, {-3.5f, "-3.5"}};
  // Whole numbers keep two decimals, but otherwise a last zero is dropped: 12 gives 12.00 and 12.5
  // gives 12.5.
  for (const auto& r : floats) EXPECT_EQ(VZStringUtil::stringDisposeWithFloat(r.value), r.text) << r.value;

  // The array is indexed by the count. Three items fill a row, so 4 needs two rows and 9 needs
  // three; 10 is beyond the supported range and gives 0, as negative counts do.
  int64_t rowsFor[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0};
  for (int64_t n = 0; n <= 10; ++n) EXPECT_EQ(VZStringUtil::getHangNumberWith(n), rowsFor[n]) << n;
  EXPECT_EQ(VZStringUtil::getHangNumberWith(-1), 0);
}

TEST(StringUtilNames, WeekdaysMonthsAndCities) {
  // Days are numbered from Sunday as 1, so 4 is Wednesday. Out of range, chectWeek(0) gives an
  // error text, while the two helpers after it fall back to Monday.
  EXPECT_EQ(VZStringUtil::chectWeek(1), "周日");
  EXPECT_EQ(VZStringUtil::chectWeek(7), "周六");
  EXPECT_EQ(VZStringUtil::chectWeek(0), "时间出错");
  EXPECT_EQ(VZStringUtil::getWeekWithNumber(4), "星期三");
  EXPECT_EQ(VZStringUtil::getWeekWithNumber(0), "星期一");
  EXPECT_EQ(VZStringUtil::getWeekDayWithDay(2), "周一");
  EXPECT_EQ(VZStringUtil::getWeekDayWithDay(0), "周一");
  EXPECT_EQ(VZStringUtil::getEnglishMonthWithNumberMonth(1), "Jan");
  EXPECT_EQ(VZStringUtil::getEnglishMonthWithNumberMonth(12), "Dec");
  EXPECT_EQ(VZStringUtil::getEnglishMonthWithNumberMonth(13), "");

  struct Row {
    std::string name, city;
  } rows[] = {
      {"北京市", "北京"},
      {"朝阳区", "朝阳"},
      {"延边朝鲜族自治州", "延边朝鲜族"},
      {"大兴安岭地区", "大兴安岭"},
      {"北京市市", "北京市"},
      {"呼伦贝尔盟", "呼伦贝尔"},
      {"北京市市辖区", "北京"},
      {"广东省", "广东"},
      {"宁夏回族自治", "宁夏回族"},
      {"上海", "上海"},
      {"", "北京"},
      {"null", "北京"},
  };
  // A compound ending goes as a whole: 自治州 is removed, not just 州, and 北京市市辖区 becomes 北京. A
  // doubled 市 loses only one. Empty, "null" and absent names all give 北京.
  for (const auto& r : rows) EXPECT_EQ(VZStringUtil::getCityNameWithOutSuffix(r.name), r.city) << r.name;
  EXPECT_EQ(VZStringUtil::getCityNameWithOutSuffix(std::nullopt), "北京");
  EXPECT_EQ(VZStringUtil::getCityNameWithOutSuffix(nlohmann::json(nullptr)), "北京");
}

TEST(StringUtilDates, ServerTextsBecomeLocalTime) {
  // 2016-06-15 23:30:00 UTC is 2016-06-16 07:30 at UTC+8.
  EXPECT_EQ(VZStringUtil::convertToUserDefaultTime("2016-06-15 23:30:00GMT"), "2016-06-16 07:30");
  EXPECT_EQ(VZStringUtil::convertToUserDefaultTime("2016-06-15 23:30:00+00:00"), "2016-06-16 07:30");
  EXPECT_EQ(VZStringUtil::convertToUserDefaultTime("2016-06-15 23:30:00.123456+00:00"), "2016-06-16 07:30");
  EXPECT_FALSE(VZStringUtil::convertToUserDefaultTime("yesterday").has_value());

  auto date = VZStringUtil::stringToDate("2016-06-15 23:30:00+0800");
  ASSERT_TRUE(date);
  EXPECT_DOUBLE_EQ(*date, 1466004600.0);  // 15:30 UTC
  auto fine = VZStringUtil::stringToDate("2016-06-15 23:30:00.250000GMT+08:00");
  ASSERT_TRUE(fine);
  // Unlike the minute text above, the parsed date keeps the fraction: .250000 adds a quarter of a
  // second.
  EXPECT_DOUBLE_EQ(*fine, 1466004600.25);
  EXPECT_FALSE(VZStringUtil::stringToDate("2016-06-15 23:30:00").has_value()) << "the zone is required";
  // A day that does not exist is refused instead of rolling over into March.
  EXPECT_FALSE(VZStringUtil::stringToDate("2016-02-30 10:00:00+0800").has_value());

  // The clock moves eight hours ahead while the written zone remains +0000. The next call does the
  // same to a number: 1000 becomes 1000 + 28800 = 29800, which no longer names the same instant.
  EXPECT_EQ(VZStringUtil::getUserLocaStringDateWith("2016-06-15 23:30:00+0000"), "2016-06-16 07:30:00 +0000");
  EXPECT_DOUBLE_EQ(VZStringUtil::getUserLocaleDateFromAnyDate(1000), 1000 + 8 * 3600);
  // The new zone applies to the very next call, so the same server time is now shown unshifted.
  kit::TimeZone::set("UTC");
  EXPECT_EQ(VZStringUtil::convertToUserDefaultTime("2016-06-15 23:30:00+0000"), "2016-06-15 23:30");
}

TEST(PlaceText, AMunicipalityIsNamedOnce) {
  struct Row {
    std::optional<std::string> province, city, district;
    const char* shown;
  } rows[] = {
      {"上海", "上海", "黄浦区", "上海 黄浦区"},      {"上海", "上海市", "黄浦区", "上海 黄浦区"},
      {"广东", "广州", "天河区", "广东 广州 天河区"}, {"浙江", std::nullopt, "西湖区", "浙江 西湖区"},
      {"北京", "北京", std::nullopt, "北京"},         {"(null)", "杭州", "", "杭州"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
  };
  // A city equal to the province, with or without 市, is left out. Absent, empty and "(null)" parts
  // are skipped along with their space, so no double or trailing spaces remain.
  for (const auto& r : rows) EXPECT_EQ(vzplace::placeText(r.province, r.city, r.district), r.shown) << r.shown;
}

TEST(StringUtilJson, WritesDictionariesAndArraysOnly) {
  // The braces build a JSON object, not an array, because each element is a pair whose first item
  // is a string.
  auto text = VZStringUtil::DataTOjsonString({{"code", "1"}, {"name", "美甲"}});
  ASSERT_TRUE(text);
  EXPECT_EQ(nlohmann::json::parse(*text), (nlohmann::json{{"code", "1"}, {"name", "美甲"}}));
  EXPECT_NE(text->find('\n'), std::string::npos) << "pretty-printed";
  EXPECT_TRUE(VZStringUtil::DataTOjsonString(nlohmann::json::array({1, 2})).has_value());
  EXPECT_FALSE(VZStringUtil::DataTOjsonString(nlohmann::json("text")).has_value());
  // The byte FF is not valid UTF-8, so the value cannot be written as JSON and the call gives no
  // text.
  EXPECT_FALSE(VZStringUtil::DataTOjsonString(nlohmann::json{{"bad", "\xff"}}).has_value());
}

TEST(StringUtilHanzi, FindsAnyAsciiCharacter) {
  // One ASCII character is enough for true, even beside Chinese ones. An emoji is not ASCII, so it
  // does not count, and empty or absent text gives false.
  EXPECT_TRUE(VZStringUtil::checkIfContainNoHanzi("美甲a"));
  EXPECT_TRUE(VZStringUtil::checkIfContainNoHanzi("1"));
  EXPECT_FALSE(VZStringUtil::checkIfContainNoHanzi("美甲店"));
  EXPECT_FALSE(VZStringUtil::checkIfContainNoHanzi("😀美"));
  EXPECT_FALSE(VZStringUtil::checkIfContainNoHanzi(""));
  EXPECT_FALSE(VZStringUtil::checkIfContainNoHanzi(std::nullopt));
}

TEST(StringUtilUserAgent, NamesVersionModelAndSystem) {
  // Nothing in this test sets this first model and system, so it needs the device to start as
  // iPhone8,1 on 9.3, whatever other tests set before it.
  EXPECT_EQ(VZStringUtil::fetchUserAgent(), "lacquer 2.3.1;iOS(iPhone8,1 9.300000)");
  struct Row {
    std::string model, system, agent;
  } rows[] = {
      {"iPhone5,2", "9.3.2", "lacquer 2.3.1;iOS(iPhone5,2 9.300000)"},
      {"iPhone7,2", "10.0", "lacquer 2.3.1;iOS(iPhone7,2 10.000000)"},
      {"iPad2,4", "8.4.1", "lacquer 2.3.1;iOS(iPad2,4 8.400000)"},
  };
  for (const auto& r : rows) {
    kit::Device::current().setModelForTests(r.model);
    kit::Device::current().setSystemVersionForTests(r.system);
    // The system version is shown as a number with six decimals made from its first two parts, so
    // 9.3.2 becomes 9.300000 and the last part is lost.
    EXPECT_EQ(VZStringUtil::fetchUserAgent(), r.agent);
    EXPECT_EQ(VZStringUtil::fetchDevicePlatform(), r.model);
  }
  struct NameRow {
    std::string model, name;
  } names[] = {{"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
               {"iPad2,4", "iPad 2 (WiFi)"},
               {"iPad2,1", "iPad 2 (WiFi)"},
               {"x86_64", "Simulator"},
               {"iPhone7,2", "iPhone7,2"}};
  for (const auto& r : names) {
    kit::Device::current().setModelForTests(r.model);
    // Known models get a readable name, which several may share, as iPad2,1 and iPad2,4 do. A
    // model without one, such as iPhone7,2, comes back unchanged.
    EXPECT_EQ(VZStringUtil::shareInstance()->platformString(), r.name);
  }
}

}  // namespace
