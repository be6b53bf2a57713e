#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts are UTF-8; lengths, ranges and limits count UTF-16 code units, as the phone does.
// Every cut lands on a code-point boundary: a cut inside a surrogate pair moves before it.
// Malformed UTF-8 bytes count as one unit each (U+FFFD) and never fail.
namespace kit {

struct Range {
  int64_t location = 0;
  int64_t length = 0;
  bool operator==(const Range&) const = default;
  int64_t end() const { return location + length; }
};

inline constexpr int64_t kNotFound = INT64_MAX;

namespace text {

// Number of UTF-16 code units.
int64_t length(std::string_view utf8);
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
bool isValidUtf8(std::string_view s);

// Byte offset of a UTF-16 index (clamped to the text; an index inside a pair moves before it).
size_t byteOffset(std::string_view utf8, int64_t utf16Index);

// The part of the text in the range (clamped to the text).
std::string substring(std::string_view utf8, Range r);
std::string prefix(std::string_view utf8, int64_t utf16Length);     // substringToIndex:
std::string suffixFrom(std::string_view utf8, int64_t utf16Index);  // substringFromIndex:
// The text with the range replaced (clamped to the text).
std::string replace(std::string_view utf8, Range r, std::string_view with);
// Range of the first occurrence in UTF-16 units, location kNotFound when absent.
Range find(std::string_view utf8, std::string_view what);

// Code points, for callers that inspect characters.
std::u32string toUtf32(std::string_view utf8);
std::string fromUtf32(std::u32string_view s);

}  // namespace text
}  // namespace kit
