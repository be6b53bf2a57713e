#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kit/web/PageStyles.h"

namespace kit {

// The page's bytes as UTF-8 text. The encoding is found in the HTML standard's order: a byte-order
// mark, then `answerCharset` (the charset of the answer's Content-Type), then a <meta charset> or
// <meta http-equiv="Content-Type"> in the first 1024 bytes, else UTF-8. Bytes that do not decode,
// and NUL bytes, become U+FFFD.
std::string pageText(std::string_view bytes, const std::string& answerCharset);
// The encoding `pageText` decodes the page's bytes with ("UTF-8" when nothing names one).
std::string pageTextEncoding(std::string_view bytes, const std::string& answerCharset);

// A style sheet's bytes as UTF-8 text. The encoding is found in CSS's order: a byte-order mark,
// then `answerCharset` (the charset of the answer's Content-Type), then an @charset rule opening
// the sheet, then `pageEncoding` (the encoding of the page that links it), else UTF-8.
std::string styleSheetText(std::string_view bytes, const std::string& answerCharset, const std::string& pageEncoding);

// The encoding name `pageText` decodes a label with ("UTF-8", "GB18030", "UTF-16LE", …), or "" when
// the label names none it knows.
std::string pageEncodingForLabel(std::string_view label);

// The page as the HTML parser builds its tree, written back as markup the engine reads without
// repairs. Elements nested deeper than `depthLimit` in the parser's tree are left out with their
// tags (their text stays, in order, inside the deepest kept element); from the `nodeBudget`th
// element or word on, the rest of the page is left out. Each outermost inline <svg> becomes an
// <img> of the address "inline-svg:N" whose markup is `svgs[N]` (standalone SVG). The style
// elements' sheets keep only what the page's elements can match (`styleSheetForPage`).
struct PageMarkup {
  std::string html;
  std::vector<std::string> svgs;
  PageNames names;         // of the elements kept
  int depth = 0;           // the parser's deepest element (before anything was left out)
  bool flattened = false;  // elements past the depth limit were left out
  bool truncated = false;  // the page was cut at the budget
};
PageMarkup pageMarkup(const std::string& text, int depthLimit, size_t nodeBudget);

// The address prefix of the inline SVG pictures of `PageMarkup`.
inline constexpr std::string_view kInlineSVGScheme = "inline-svg:";

}  // namespace kit
