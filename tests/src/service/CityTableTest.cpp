/*
 * Looks cities up in the shared city table by name and by id, then checks the full list and the
 * pinyin initial of single characters. The table tests share one instance, so they only read from
 * it. One part of it, allCity(), may still be empty when first asked for, and is waited for.
 */
#include <gtest/gtest.h>

#include "service/parsing/VZCityParse.h"
#include "support/TestEnvironment.h"

namespace {

TEST(CityTable, FindsACityByNameWithAndWithoutItsSuffix) {
  auto table = VZCityParse::sharedInstance();
  struct Row {
    std::optional<std::string> name;
    std::string geoId;
  } rows[] = {
      {"北京市", "110100"}, {"北京", "110100"},       {"石家庄市", "130100"},     {"石家庄", "130100"},
      {"上海", "310100"},   {"Bei Jing", "110100"},   {"shijiazhuang", "130100"}, {std::nullopt, "110100"},
      {"", "110100"},       {"不存在的县", "110100"},
  };
  // A missing, empty or unknown name does not fail: it gives the entry with id 110100, the same
  // one that "北京" finds.
  for (const auto& row : rows) {
    auto city = table->getItemWithCityName(row.name);
    ASSERT_TRUE(city) << row.name.value_or("(none)");
    EXPECT_EQ(city->geo_id, row.geoId) << row.name.value_or("(none)");
  }
  auto first = table->getItemWithCityName("b");
  ASSERT_TRUE(first);
  // Walks the list only up to the entry found. rfind("b", 0) is 0 exactly when the pinyin starts
  // with "b", so no earlier entry may have matched.
  for (const auto& c : table->citys()) {
    if (c == first) break;
    EXPECT_NE(c->cityPingYin.value_or("").rfind("b", 0), 0u) << "the first city in list order wins";
  }
}

TEST(CityTable, ListIdsAndShortNames) {
  auto table = VZCityParse::sharedInstance();
  EXPECT_GT(table->citys().size(), 300u);
  auto city = table->getItemWithGeo_id("130100");
  ASSERT_TRUE(city);
  EXPECT_EQ(city->cityName, "石家庄市");
  EXPECT_EQ(city->noHufName(), "石家庄");
  EXPECT_EQ(city->province, "河北省");
  EXPECT_EQ(city->cityPingYin, "shijiazhuang");
  EXPECT_EQ(city->level1_geo_id, "130000");
  EXPECT_FALSE(city->districtArray.empty());
  EXPECT_FALSE(table->getItemWithGeo_id("999999"));
  // Before loading has finished the list may be empty, but it must not be seen half filled.
  EXPECT_TRUE(table->allCity().empty() || table->allCity().size() == table->citys().size());
  ASSERT_TRUE(lqtest::runUntil([&] { return !table->allCity().empty(); }));
  EXPECT_EQ(table->allCity().size(), table->citys().size());
}

TEST(CityTable, PinyinInitials) {
  struct Row {
    const char* ch;
    char16_t unit;
    char initial;
  } rows[] = {
      {"一", u'一', 'y'}, {"阿", u'阿', 'a'}, {"北", u'北', 'b'}, {"京", u'京', 'j'}, {"上", u'上', 's'},
      {"海", u'海', 'h'}, {"广", u'广', 'g'}, {"州", u'州', 'z'}, {"深", u'深', 's'}, {"成", u'成', 'c'},
      {"都", u'都', 'd'}, {"西", u'西', 'x'}, {"安", u'安', 'a'}, {"哦", u'哦', 'e'}, {"重", u'重', 'c'},
      {"长", u'长', 'c'}, {"厦", u'厦', 'x'}, {"A", u'A', 'A'},   {"z", u'z', 'z'},
  };
  for (const auto& row : rows) EXPECT_EQ(hanziPinyinInitial(row.unit), row.initial) << row.ch;
  EXPECT_EQ(hanziPinyinInitial(0x9FA6), 0);
  // No pinyin syllable starts with i, u or v, so these letters would mean a wrong entry.
  for (char16_t c = 0x4E00; c < 0x9FA6; ++c) {
    char i = hanziPinyinInitial(c);
    ASSERT_TRUE(i >= 'a' && i <= 'z' && i != 'i' && i != 'u' && i != 'v') << int(c);
  }
}

}  // namespace
