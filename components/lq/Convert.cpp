/*
 * Converts between JSON values, texts and 64-bit integers, clamping where a number is too large.
 * Integers read from text come from leadingInteger, which clamps while it reads; integerValue
 * ignores where it stopped, while integerFromText insists on the whole text. scalarText is the
 * common path to text, and its callers differ in what they do when it yields nothing.
 */
#include "lq/Convert.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace lq::convert {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads blanks, a sign and digits from the start of the text; `end` is where the digits stop and
// `digits` whether there were any.
int64_t leadingInteger(std::string_view text, size_t& end, bool& digits) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A negative number may reach 2^63, one more than a positive one, so the limit depends on the
  // sign.
  const uint64_t limit = static_cast<uint64_t>(kMax) + (negative ? 1 : 0);
  uint64_t value = 0;
  size_t first = i;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    uint64_t digit = static_cast<uint64_t>(text[i] - '0');
    // The test comes before the multiplication so that nothing wraps: after 922337203685477580, a
    // digit 7 gives INT64_MAX exactly, while 8 fails the test and clamps. Once at the limit,
    // further digits keep it there.
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  end = i;
  digits = i > first;
  if (!negative) return static_cast<int64_t>(value);
  // 2^63 does not fit a positive int64_t, so it becomes INT64_MIN directly instead of being
  // negated.
  return value == limit ? kMin : -static_cast<int64_t>(value);
}

// The caller must exclude NaN, which fails both comparisons and has no defined cast.
int64_t clampedDouble(double d) {
  // 2^63 is the first double past INT64_MAX; every double below it converts exactly.
  if (d >= 9223372036854775808.0) return kMax;
  if (d <= -9223372036854775808.0) return kMin;
  return static_cast<int64_t>(d);
}

template <class Json>
std::optional<std::string> scalarText(const Json& v) {
  if (v.is_string()) return v.template get<std::string>();
  if (v.is_boolean()) return std::string(v.template get<bool>() ? "1" : "0");
  // is_number_integer is also true for unsigned numbers, so this test goes first; otherwise values
  // above INT64_MAX would come out negative.
  if (v.is_number_unsigned()) return std::to_string(v.template get<uint64_t>());
  if (v.is_number_integer()) return std::to_string(v.template get<int64_t>());
  if (v.is_number_float()) {
    double d = v.template get<double>();
    // The bound keeps the cast defined: 2.0 gives "2", while 1e19 is left to dump.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9223372036854775808.0)
      return std::to_string(static_cast<int64_t>(d));
    return v.dump();
  }
  return std::nullopt;
}

}  // namespace

int64_t integerValue(std::string_view text) {
  size_t end = 0;
  bool digits = false;
  return leadingInteger(text, end, digits);
}

std::optional<int64_t> integerFromText(std::string_view text) {
  size_t end = 0;
  bool digits = false;
  int64_t value = leadingInteger(text, end, digits);
  // An empty text also ends at its size, so the digits flag is needed to reject it.
  if (!digits || end != text.size()) return std::nullopt;
  return value;
}

std::optional<int64_t> integerOf(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    return u > static_cast<uint64_t>(kMax) ? kMax : static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isnan(d)) return std::nullopt;
    return clampedDouble(d);
  }
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  // A text without digits counts as 0, not as nothing, so integersOf keeps it.
  if (v.is_string()) return integerValue(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> textOf(const nlohmann::json& value) {
  return scalarText(value);
}

std::optional<std::string> textOf(const nlohmann::ordered_json& value) {
  return scalarText(value);
}

std::vector<std::string> textsOf(const nlohmann::json& list) {
  std::vector<std::string> texts;
  if (!list.is_array()) return texts;
  for (const auto& element : list)
    if (auto text = scalarText(element)) texts.push_back(std::move(*text));
  return texts;
}

std::vector<int64_t> integersOf(const nlohmann::json& list) {
  std::vector<int64_t> integers;
  if (!list.is_array()) return integers;
  for (const auto& element : list)
    if (auto integer = integerOf(element)) integers.push_back(*integer);
  return integers;
}

std::string formText(const nlohmann::json& value) {
  if (auto text = scalarText(value)) return *text;
  // A lone text has already returned unchanged; inside an array or object, invalid UTF-8 is
  // replaced where dump would otherwise throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string describe(const nlohmann::json& value) {
  if (value.is_null()) return "(null)";
  if (auto text = scalarText(value)) return *text;
  return value.dump();
}

std::string describe(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : "(null)";
}

std::string digits(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

}  // namespace lq::convert
