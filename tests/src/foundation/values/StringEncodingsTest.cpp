/*
 * Checks text helpers that depend on how characters are encoded: digests, URL escaping, emoji
 * detection, query strings, and a width counted in UTF-16 bytes. Inputs mix ASCII, Chinese and
 * emoji because these differ in UTF-8 length and in UTF-16 units. Where a conversion can fail, the
 * tests separate no result from an empty text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/NSString+Password.h"

namespace {

using namespace std::string_literals;

TEST(StringDigests, AreLowerCaseHexOverUtf8Bytes) {
  EXPECT_EQ(md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5("美甲"), "4e27986ecedb8f9a54270af13f331ae4");
  EXPECT_EQ(md5("a\0b"s), md5("a")) << "md5 stops at the first zero byte";
  EXPECT_EQ(sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(sha1("美甲"), "ece7833a3f4694d792c2e41129c81ef597cb13de");
}

TEST(StringUrlEscaping, EscapesIllegalAndForcedCharacters) {
  struct Row {
    std::string text, escaped;
  } rows[] = {
      {"a b", "a%20b"},
      {"Az09.", "Az09."},
      {"-_~", "%2D%5F%7E"},
      {";/?:@&=+$,!'()*", "%3B%2F%3F%3A%40%26%3D%2B%24%2C%21%27%28%29%2A"},
      {"\"%<>\\^`{|}", "%22%25%3C%3E%5C%5E%60%7B%7C%7D"},
      {"#[]", "#[]"},
      {"美甲", "%E7%BE%8E%E7%94%B2"},
      {"😀", "%F0%9F%98%80"},
      {"a\nb", "a%0Ab"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(urlEncode(r.text), r.escaped) << r.text;
    EXPECT_EQ(urlDecode(r.escaped), r.text) << r.escaped;
  }
  // Escaping first turns the text into bytes of the given encoding, so it fails when ASCII cannot
  // hold the characters or the input is not valid UTF-8.
  EXPECT_FALSE(urlEncode("美甲", StringEncoding::ASCII).has_value());
  EXPECT_FALSE(urlEncode("\xff").has_value());
}

TEST(StringUrlEscaping, DecodesLowerCaseEscapesAndRefusesBadBytes) {
  EXPECT_EQ(urlDecode("%2d%5f%e7%be%8e"), "-_美");
  // A % without two hex digits after it is kept as plain text; decoding fails only when the
  // resulting bytes do not fit the encoding.
  EXPECT_EQ(urlDecode("100%"), "100%");
  EXPECT_EQ(urlDecode("%zz"), "%zz");
  EXPECT_FALSE(urlDecode("%FF%FE").has_value());
  EXPECT_FALSE(urlDecode("%E7", StringEncoding::ASCII).has_value());
}

TEST(StringEmoji, FollowsTheCodeRanges) {
  struct Row {
    std::string text;
    bool emoji;
  } rows[] = {
      {"\u00A9", true}, {"1\u20E3", true}, {"#\u20E3", true},        {"\U0001F600", true},  {"美甲\U0001F485", true},
      {"\u2600", true}, {"\u3299", true},  {"\uFF21", false},        {"\u3298", false},     {"美甲店", false},
      {"1", false},     {"12", false},     {"1\uFE0F\u20E3", false}, {"\U0001F780", false}, {"", false},
  };
  for (const auto& r : rows) EXPECT_EQ(hasEmoji(r.text), r.emoji) << r.text;
}

TEST(StringQuery, JoinsPairsInKeyOrder) {
  nlohmann::json one = {{"user_id", 42}};
  EXPECT_EQ(componentsJoinedByDictionary(one, ','), "user_id=42");
  nlohmann::json two = {{"a", "x y"}, {"b", 1.5}};
  EXPECT_EQ(componentsJoinedByDictionary(two, '|'), "a=x y|b=1.5");
  // An empty object gives no result here, whereas queryStringFromQueryDictionary turns it into an
  // empty text.
  EXPECT_FALSE(componentsJoinedByDictionary(nlohmann::json::object(), ',').has_value());
  EXPECT_FALSE(componentsJoinedByDictionary(nullptr, ',').has_value());

  EXPECT_EQ(queryStringFromQueryDictionary(nlohmann::json::object(), true), "");
  EXPECT_FALSE(queryStringFromQueryDictionary(nullptr, true).has_value());
  nlohmann::json q = {{"k-1", "a-b c"}, {"n", 7}, {"z", nullptr}};
  // Only values are escaped: the dash in the key k-1 stays, the one in a-b becomes %2D. A JSON
  // null is written as <null> before escaping.
  EXPECT_EQ(queryStringFromQueryDictionary(q, true), "k-1=a%2Db%20c&n=7&z=%3Cnull%3E");
  EXPECT_EQ(queryStringFromQueryDictionary(q, false), "k-1=a-b c&n=7&z=<null>");
}

TEST(StringEmoticons, TableHasThirtyEntries) {
  nlohmann::json map = emotionMapStr();
  ASSERT_EQ(map.size(), 30u);
  // The map is a non-const copy, so looking up a missing key adds a null, which then fails the
  // comparison.
  EXPECT_EQ(map["emotion0"], "[哈哈]");
  EXPECT_EQ(map["emotion14"], "[吃惊2]");
  EXPECT_EQ(map["emotion29"], "[单身]");
}

TEST(StringNumbersAndWidths, IntegerTestWidthAndCut) {
  struct IntRow {
    std::string text;
    // White space is ignored at both ends but not inside, a sign needs a digit after it, and
    // 99999999999 passes although it exceeds 32 bits.
    bool pure;
  } ints[] = {{" -42 ", true}, {"+7", true}, {"99999999999", true}, {"\n12\t", true}, {"1.5", false},
              {"12a", false},  {"", false},  {"+", false},          {"  ", false},    {"1 2", false}};
  for (const auto& r : ints) EXPECT_EQ(isPureInt(r.text), r.pure) << "'" << r.text << "'";

  EXPECT_EQ(convertToInt(""), 0u);
  // The width is the number of non-zero UTF-16 bytes: one each for a and b, two for 美 (7F8E).
  EXPECT_EQ(convertToInt("ab美"), 4u);
  EXPECT_EQ(convertToInt("\u4E00"), 1u) << "a unit with a zero byte counts once";
  EXPECT_EQ(convertToInt("😀"), 3u) << "D83D DE00: three non-zero bytes";

  // Characters are kept while their total width fits: ab takes 2, and 美 would bring it to 4, over
  // the limit of 3.
  EXPECT_EQ(cutByConvertInt("ab美甲", 3), "ab");
  EXPECT_EQ(cutByConvertInt("abc", 5), "abc");
  EXPECT_EQ(cutByConvertInt("美甲店", 4), "美甲");
  EXPECT_EQ(cutByConvertInt("a😀b", 3), "a") << "an emoji is never cut in half";
  EXPECT_EQ(cutByConvertInt("美", 0), "");
}

}  // namespace
