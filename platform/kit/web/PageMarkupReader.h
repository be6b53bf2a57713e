#pragma once

// What the parts of the page's markup reader share: the parser's kinds of elements, the inline SVG
// pictures read before the parser, the model of its open elements that bounds the text it reads and
// the writer of its tree. Only the markup reader's own sources include it.
#include <gumbo.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/web/PageMarkup.h"

namespace kit::markup {

// A set of element names, looked up by hash (each tag of a page asks several).
using Names = std::unordered_set<std::string_view>;

inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

inline bool in(const Names& set, std::string_view name) {
  return set.count(name) != 0;
}

// The parser's kinds of elements (PageMarkup.cpp).
extern const Names kVoid, kRawText, kFormatting, kClosesP, kSpecial, kScope, kMarkers;

// An outermost inline <svg> of the page's text read here instead of by the HTML parser (its
// markup is most of a page of diagrams, which the parser reads a tenth as fast): its content,
// written as the writer writes the parser's tree of it, and how many elements it holds.
struct QuickSVG {
  std::string xml;
  size_t elements = 0;
  size_t attributes = 0;
};

// Reads an outermost <svg>'s content from `at` (after its start tag) through its end tag, where
// the HTML parser reads it as the picture's elements, attributes and text alone, with no more
// nesting than `maxDepth`, no element of more than `elementAttributes` attributes and no more than
// `attributes` in all; returns where the end tag ends, or nothing where it reads otherwise.
std::optional<size_t> quickSVG(std::string_view text, size_t at, size_t maxDepth, size_t elementAttributes,
                               size_t attributes, QuickSVG& svg);

// Appends one character as the writer escapes it: "&", "<" and ">" always, a double quote in an
// attribute value.
inline void appendEscaped(std::string& to, char c, bool attribute) {
  switch (c) {
    case '&':
      to += "&amp;";
      break;
    case '<':
      to += "&lt;";
      break;
    case '>':
      to += "&gt;";
      break;
    case '"':
      to += attribute ? "&quot;" : "\"";
      break;
    default:
      to += c;
  }
}

// A stand-in for a run of text (see NestingGuard::appendText): U+E000, the run's number, U+E001.
constexpr std::string_view kStandInStart = "\xEE\x80\x80", kStandInEnd = "\xEE\x80\x81";
constexpr size_t kShortestStoodIn = 16;

// The page's text as the parser is given it, bounded by a model of the parser's open elements (see
// NestingGuard): start tags past `limit` deep are left out with their end tags (`changed`), and the
// text from the start tag whose attributes pass `elementAttributes` or bring the page's past
// `attributes` on (`cut`). With `quick`, the outermost inline pictures it can read itself are read
// (`quickSVG`) and left in the text as their start and end tags alone, by where they start in it.
struct BoundedText {
  std::string text;
  bool changed = false;
  bool cut = false;
  std::vector<std::string_view> runs;  // the runs of text given to the parser as stand-ins, in their order
};
BoundedText boundedText(std::string_view text, size_t limit, std::unordered_map<size_t, QuickSVG>* quick,
                        size_t attributes, size_t elementAttributes);

// Writes the parser's tree of the page back as markup into `page` (or as its tree, `asTree`): see
// Writer. `quick`: the inline pictures read before the parser, by where their start tags are in
// `text` (which the parser read); `runs`, the runs of text the parser read stand-ins for. False
// where a picture read before the parser was not written as the parser's reading of it would be
// (the page is then to be read by the parser alone).
bool writeParsedPage(PageMarkup& page, const GumboDocument& doc, int limit, size_t budget, size_t elementCost,
                     bool asTree, double scale, const std::unordered_map<size_t, QuickSVG>& quick,
                     std::string_view text, const std::vector<std::string_view>* runs);

}  // namespace kit::markup
