#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small conversions every area needs: a text or a JSON value to an integer, a JSON value to
// text. Written once here; nobody keeps a copy of their own.
//
// Overflow rule, for every conversion to an integer: a value outside int64_t clamps to the
// nearest end (INT64_MIN … INT64_MAX), as the platform's integer value of a text does. Size alone
// never makes a conversion fail, and a caller that needs a narrower type clamps again.
namespace lq::convert {

// The integer value of a text as the platform reads it: leading blanks, an optional sign, the
// digits that follow; anything after them is ignored. 0 when there are no digits ("abc", "").
// "12a" → 12, " -7" → -7, "99999999999999999999" → INT64_MAX.
int64_t integerValue(std::string_view text);

// A text that is an integer and nothing else (leading blanks, an optional sign, digits to the
// end); nothing otherwise. "12" → 12, " -3" → -3, "12a", "1.5", "" → nothing.
std::optional<int64_t> integerFromText(std::string_view text);

// The integer value of a JSON value: an integer as it is; a fraction cut towards zero; true 1,
// false 0; a text by integerValue. Nothing for null, an array or an object.
std::optional<int64_t> integerOf(const nlohmann::json& value);

// The text of a scalar JSON value: a text as it is; an integer, or a fraction without a fractional
// part, in decimal ("2", not "2.0"); another fraction in its shortest form ("1.5"); true "1",
// false "0". Nothing for null, an array or an object.
std::optional<std::string> textOf(const nlohmann::json& value);
std::optional<std::string> textOf(const nlohmann::ordered_json& value);

// The texts of a list's elements, each by textOf, in order; an element without one (null, a list,
// an object) is left out. Empty for a value that is not a list.
std::vector<std::string> textsOf(const nlohmann::json& list);

// The integers of a list's elements, each by integerOf, in order; likewise.
std::vector<int64_t> integersOf(const nlohmann::json& list);

// A value as a form field sends it: textOf for a scalar, otherwise compact JSON ("null" for null).
// A text is sent byte for byte, whether or not it is UTF-8.
std::string formText(const nlohmann::json& value);

// A value as "%@" prints it: textOf for a scalar, "(null)" for null, compact JSON for an array or
// an object.
std::string describe(const nlohmann::json& value);

// An optional integer (an id, a count) as "%@" prints it: its digits, or "(null)" when there is
// none. 7 → "7", -1 → "-1", nothing → "(null)".
std::string describe(const std::optional<int64_t>& value);

// An optional integer (a count, an id) as a screen shows it: its digits, or the empty text when
// there is none, never "(null)". 7 → "7", nothing → "".
std::string digits(const std::optional<int64_t>& value);

}  // namespace lq::convert
