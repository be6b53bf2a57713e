#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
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
// element or word on (a script's or style sheet's text is one), and from the start tag whose
// attributes pass `elementAttributes` or bring the page's past `attributeBudget`, the rest of the
// page is left out, and the page ends with a notice that says so (`kPageCutNotice`, in an element
// `lq-cut` at the end of its body). Each outermost inline <svg> becomes an
// <img> of the address "inline-svg:N" whose markup is `svgs[N]` (standalone SVG). The style
// elements' sheets keep only what the page's elements can match (`styleSheetForPage`).
//
// Asked for its `tree`, it gives the same page as the engine's reading of that markup would build
// it, as a list of start tags (with their attributes), texts and end tags in the page's order,
// instead of the markup: texts that the markup would run together are one, a line end opening a
// <pre> is left out as a reader of the markup leaves it. Where the reader would build the tree
// otherwise than the list gives it (elements left out past the depth, an anchor left out whose
// parent and child the reader would part), `direct` is false and `html` is written instead.
struct PageNode {
  enum Kind : uint8_t { kStart, kText, kEnd };
  Kind kind = kText;
  std::string value;                              // the element's name, or the text
  std::map<std::string, std::string> attributes;  // of a start tag
};
// What decides where a page's style sheets come from, in the page's order: a <base href> (`value`
// its address), a <link rel="stylesheet"> (its address), a <style> (its sheet, as written).
struct PageSheetReference {
  enum Kind : uint8_t { kBase, kLink, kStyle };
  Kind kind = kStyle;
  std::string value;
};
struct PageMarkup {
  std::string html;
  std::vector<PageSheetReference> sheetReferences;
  std::vector<PageNode> tree;
  bool direct = false;  // `tree` holds the page (else `html` does)
  std::vector<std::string> svgs;
  PageNames names;         // of the elements kept
  int depth = 0;           // the parser's deepest element (before anything was left out)
  bool flattened = false;  // elements past the depth limit were left out
  bool truncated = false;  // the page was cut at a budget
  bool quirks = false;     // the page is read in quirks mode (its doctype is missing or old)
};
struct PageMarkupOptions {
  int depthLimit = 400;
  size_t nodeBudget = SIZE_MAX;
  size_t elementCost = 1;  // of the node budget, for each element (each word and blank costs one)
  bool tree = false;
  size_t attributeBudget = SIZE_MAX;
  size_t elementAttributes = SIZE_MAX;
  double scale = 2;  // the screen's pixels a point, as the style sheets' media queries ask it
};
PageMarkup pageMarkup(const std::string& text, const PageMarkupOptions& options);
PageMarkup pageMarkup(const std::string& text, int depthLimit, size_t nodeBudget, bool tree = false);

// The notice a page cut at a budget ends with.
inline constexpr std::string_view kPageCutNotice = "页面过大，后面的内容未显示";

// Whether the web view builds a page's elements from the parser's tree (`PageMarkup::tree`) where
// that is the same page (on by default); off, the engine reads the markup written back. For
// comparing the two.
void setDirectPageTrees(bool on);

// Whether the inline SVG pictures that read alike either way are read before the HTML parser,
// which then reads only their tags (on by default); off, the parser reads them whole. For
// comparing the two.
void setQuickInlineSVG(bool on);

// The address prefix of the inline SVG pictures of `PageMarkup`.
inline constexpr std::string_view kInlineSVGScheme = "inline-svg:";

}  // namespace kit
