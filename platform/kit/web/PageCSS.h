#pragma once

// What the style sheet readers share: scanning CSS text over its strings, comments and brackets,
// and media conditions decided as the phone answers them. Only the web view's own sources include it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

bool isBlank(char c);
// Whether the character may be part of a name (an identifier's letters, digits, '-', '_', non-ASCII).
bool nameChar(char c);
// `s` lower-cased, into `to`.
void lowerInto(std::string& to, std::string_view s);
// Just past the string whose quote is at `i`.
size_t stringEnd(std::string_view s, size_t i);
// Just past the comment that starts at `i`.
size_t commentEnd(std::string_view s, size_t i);
// Whether a comment starts at `i`.
bool commentAt(std::string_view s, size_t i);
// Just past the bracket that closes the one at `i` ({, ( or [), over strings, comments and the
// brackets inside.
size_t blockEnd(std::string_view s, size_t i);
// The first of the characters `stops` from `i` outside strings, comments and brackets.
size_t findOutside(std::string_view s, size_t i, std::string_view stops);
// The text without the blanks round it.
std::string trimmed(std::string_view s);

// Media queries, decided as the phone answers them (see mediaQueriesForEngine). A condition is held
// as the queries the engine reads: any of several conjunctions of features that depend on the
// page's width and height, which the engine answers at each layout; an empty conjunction always
// holds. A condition with a feature this reader does not know matches nothing, nor does its
// negation, as CSS has it.
struct MediaFeature {
  std::string name;  // as the engine names it: "min-width", "orientation", "max-aspect-ratio" …
  int value = 0;     // pixels, 0 (portrait) or 1 (landscape), or a hundredth of a ratio
};
using MediaConjunction = std::vector<MediaFeature>;
struct MediaCondition {
  std::vector<MediaConjunction> any;
  bool unknown = false;

  static MediaCondition always() { return {{MediaConjunction{}}, false}; }
  static MediaCondition never() { return {}; }
  static MediaCondition notKnown() { return {{}, true}; }
  bool isAlways() const {
    return std::any_of(any.begin(), any.end(), [](const auto& c) { return c.empty(); });
  }
  bool isNever() const { return any.empty(); }
};

// Both conditions, and either of them.
MediaCondition both(const MediaCondition& a, const MediaCondition& b);
MediaCondition either(const MediaCondition& a, const MediaCondition& b);
// A media query list read as the phone answers it.
MediaCondition mediaList(std::string_view list, double scale);
// The condition as a query list the engine reads ("" when it always holds, "not all" when never).
std::string engineQueries(const MediaCondition& c);

}  // namespace kit
