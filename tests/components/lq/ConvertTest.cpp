/*
 * Pins down how loose values turn into integers and texts, mostly through tables of an input and
 * its expected results. Two policies run side by side: a lenient reading that takes what it can
 * and falls back to 0, and a strict one that gives nothing. Numbers out of range clamp to the
 * 64-bit limits in both. Lists are then read element by element with the same rules as single
 * values.
 */
#include "lq/Convert.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace convert = lq::convert;

// The limits that out-of-range input clamps to.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(Convert, TextsReadAsFarAsTheirDigitsGoAndClampOutOfRange) {
  struct Row {
    const char* text;
    int64_t value;
    std::optional<int64_t> whole;  // integerFromText
  } rows[] = {
      {"12", 12, 12},
      {"01", 1, 1},
      {"  -7", -7, -7},
      {"+3", 3, 3},
      {"\t\n42", 42, 42},
      {"12a", 12, std::nullopt},
      {"1.5", 1, std::nullopt},
      {"12 ", 12, std::nullopt},
      {"abc", 0, std::nullopt},
      {"", 0, std::nullopt},
      {"-", 0, std::nullopt},
      {"+ 1", 0, std::nullopt},
      {"9223372036854775807", kMax, kMax},
      {"9223372036854775808", kMax, kMax},
      {"99999999999999999999999", kMax, kMax},
      {"-9223372036854775808", kMin, kMin},
      {"-99999999999999999999999", kMin, kMin},
      {"123456789012345678901x", kMax, std::nullopt},
  };
  // Both readers skip leading white space, but only integerValue forgives what follows the digits:
  // "12 " gives 12 there and nothing from integerFromText. Being too large is no reason to refuse:
  // twenty-three nines give kMax from both, while a trailing "x" after a long number still makes
  // the strict reader give nothing.
  for (const auto& r : rows) {
    EXPECT_EQ(convert::integerValue(r.text), r.value) << "'" << r.text << "'";
    EXPECT_EQ(convert::integerFromText(r.text), r.whole) << "'" << r.text << "'";
  }
}

TEST(Convert, JsonValuesToIntegers) {
  struct Row {
    json value;
    std::optional<int64_t> integer;
    const char* why;
  } rows[] = {
      {7, 7, "an integer"},
      {-7, -7, "a negative integer"},
      {json(uint64_t{18446744073709551615u}), kMax, "an unsigned past the range clamps"},
      {2.9, 2, "a fraction is cut towards zero"},
      {-2.9, -2, "also below zero"},
      {1e30, kMax, "a huge fraction clamps"},
      {-1e30, kMin, "and below"},
      {true, 1, "true"},
      {false, 0, "false"},
      {"12a", 12, "a text as far as its digits go"},
      {"abc", 0, "a text without digits"},
      {"99999999999999999999", kMax, "a text past the range"},
      {nullptr, std::nullopt, "null"},
      {json::array({1}), std::nullopt, "an array"},
      {json::object(), std::nullopt, "an object"},
  };
  // Null, arrays and objects have no integer at all, unlike a text without digits, which reads as
  // 0.
  for (const auto& r : rows) EXPECT_EQ(convert::integerOf(r.value), r.integer) << r.why;
}

TEST(Convert, JsonValuesToTextsAndAsPrinted) {
  struct Row {
    json value;
    std::optional<std::string> text;
    std::string printed;
  } rows[] = {
      {"abc", "abc", "abc"},
      {"", "", ""},
      {42, "42", "42"},
      {-42, "-42", "-42"},
      {json(uint64_t{18446744073709551615u}), "18446744073709551615", "18446744073709551615"},
      {2.0, "2", "2"},
      {1.5, "1.5", "1.5"},
      {1e30, "1e+30", "1e+30"},
      {true, "1", "1"},
      {false, "0", "0"},
      {nullptr, std::nullopt, "(null)"},
      {json::array({1, "a"}), std::nullopt, R"([1,"a"])"},
      {json{{"k", 1}}, std::nullopt, R"({"k":1})"},
  };
  // The two differ where there is no scalar: textOf gives nothing for null, arrays and objects,
  // while describe prints "(null)" or compact JSON. A whole fraction such as 2.0 loses its point,
  // and booleans read as 1 and 0.
  for (const auto& r : rows) {
    EXPECT_EQ(convert::textOf(r.value), r.text) << r.value.dump();
    EXPECT_EQ(convert::describe(r.value), r.printed) << r.value.dump();
  }
  EXPECT_EQ(convert::textOf(nlohmann::ordered_json(5)), "5") << "ordered objects read the same";
  EXPECT_EQ(convert::textOf(nlohmann::ordered_json(nullptr)), std::nullopt);
}

TEST(Convert, AListsTextsAndIntegersLeaveOutElementsWithoutOne) {
  const auto list = nlohmann::json::parse(R"(["a", 2, null, 1.5, [3], {"k": 4}, true, "12a"])");
  // Null, [3] and {"k": 4} drop out, so five of the eight elements remain and positions no longer
  // match the source list.
  EXPECT_EQ(convert::textsOf(list), (std::vector<std::string>{"a", "2", "1.5", "1", "12a"}))
      << "scalars read as textOf reads them, in order";
  // The text "a" stays in as 0, because integerOf finds a value for any text; 1.5 is cut to 1.
  EXPECT_EQ(convert::integersOf(list), (std::vector<int64_t>{0, 2, 1, 1, 12})) << "and as integerOf reads them";
  // A value that is not a list gives an empty result, even a scalar that could be read by itself.
  for (const char* notAList : {"null", R"("a")", "7", R"({"0": "a"})"}) {
    EXPECT_TRUE(convert::textsOf(nlohmann::json::parse(notAList)).empty()) << notAList;
    EXPECT_TRUE(convert::integersOf(nlohmann::json::parse(notAList)).empty()) << notAList;
  }
}

TEST(Convert, OptionalIntegersAsPrinted) {
  EXPECT_EQ(convert::describe(std::optional<int64_t>(7)), "7");
  EXPECT_EQ(convert::describe(std::optional<int64_t>(0)), "0") << "zero is a value, not nothing";
  EXPECT_EQ(convert::describe(std::optional<int64_t>(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(convert::describe(std::optional<int64_t>()), "(null)");
}

}  // namespace
