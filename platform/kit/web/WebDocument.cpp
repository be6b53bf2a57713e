#include "kit/web/WebDocument.h"

#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/ImageCV.h"
#include "kit/web/PageBoxes.h"
#include "kit/web/PageElements.h"
#include "kit/web/PageMarkup.h"
#include "kit/web/PageStyles.h"
#include "kit/web/SVGPicture.h"
#include "kit/web/URLRequest.h"

namespace kit {
namespace {

// The styles every page starts from: block and inline elements, headings, lists, tables, links
// and the hidden elements, as a phone's browser shows them. A table's header and footer rows are
// plain row groups, in the page's order: the engine lays header and footer groups over the body's
// rows. A table with a border attribute draws its cells' borders too, as the HTML standard's
// rendering has it. Form fields are not shown and take no space. Superscripts and subscripts are
// set smaller (a browser's "smaller", which the engine takes for the default size), above and
// below the line's baseline.
constexpr const char* kDefaultStyles = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4,
h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, listing, xmp, header, footer, section, article, nav,
aside, main, figure, figcaption, details, summary { display: block }
head, script, style, title, meta, link, noscript, template, [hidden] { display: none }
body { margin: 8px; color: #000000; line-height: normal }
p, dl, blockquote, figure { margin: 1em 0 }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold }
h4 { margin: 1.12em 0; font-weight: bold }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold }
b, strong, th { font-weight: bold }
sub { vertical-align: sub; font-size: 83.33% }
sup { vertical-align: super; font-size: 83.33% }
i, em, cite, var, address { font-style: italic }
u, ins { text-decoration: underline }
s, strike, del { text-decoration: line-through }
small { font-size: .83em }
big { font-size: 1.17em }
pre, listing, xmp, code, kbd, samp, tt { font-family: monospace }
pre, listing, xmp { white-space: pre; margin: 1em 0 }
center { text-align: center }
br { display: block }
hr { border: 1px inset #c0c0c0; margin: .5em 0 }
ul, ol, menu, dir { padding-left: 40px; margin: 1em 0 }
ul ul, ul ol, ol ul, ol ol, ul dl, ol dl, dl ul, dl ol, dl dl { margin-top: 0; margin-bottom: 0 }
ul, menu, dir { list-style-type: disc }
ul ul, ol ul { list-style-type: circle }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square }
ol { list-style-type: decimal }
li { display: list-item }
dd { margin-left: 40px }
table { display: table; border-collapse: separate; border-spacing: 2px }
thead, tbody, tfoot { display: table-row-group; vertical-align: middle }
tr { display: table-row; vertical-align: inherit }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
table[border] { border: 1px outset }
table[border] > tr > td, table[border] > tr > th, table[border] > thead > tr > td, table[border] > thead > tr > th,
table[border] > tbody > tr > td, table[border] > tbody > tr > th, table[border] > tfoot > tr > td,
table[border] > tfoot > tr > th { border: 1px inset }
table[border="0"], table[border="0"] > tr > td, table[border="0"] > tr > th, table[border="0"] > thead > tr > td,
table[border="0"] > thead > tr > th, table[border="0"] > tbody > tr > td, table[border="0"] > tbody > tr > th,
table[border="0"] > tfoot > tr > td, table[border="0"] > tfoot > tr > th { border-style: none }
th { text-align: center }
caption { display: table-caption; text-align: center }
a:link { color: #0000ee; text-decoration: underline; cursor: pointer }
img { display: inline-block }
input, button, select, textarea, option, optgroup { display: none !important }
)css";

// The longest word given to the engine whole, in bytes.
constexpr size_t kLongestWord = 1000;

// The faces a CSS family list is drawn with: the first generic family of the list, or the first
// installed family it names, as pango families. Each Latin face is followed by the CJK face of its
// kind, which draws what the Latin face lacks: Latin letters and punctuation ("’", "·") keep the
// Latin face, Chinese takes the CJK one. On a Chinese page the generic sans-serif and serif
// families are the CJK faces, Latin letters included, as a browser takes them for the page's
// language; Latin punctuation keeps the Latin face there too (`latinPunctuation`). The faces are
// pinned, as the application's own are.
constexpr const char* kSansFaces = "DejaVu Sans,Noto Sans CJK SC";
constexpr const char* kSerifFaces = "DejaVu Serif,Noto Serif CJK SC";
constexpr const char* kChineseSansFaces = "Noto Sans CJK SC,DejaVu Sans";
constexpr const char* kChineseSerifFaces = "Noto Serif CJK SC,DejaVu Serif";
constexpr const char* kMonospaceFaces = "DejaVu Sans Mono,Noto Sans Mono CJK SC";

// The Latin face that draws Latin punctuation in text of a CJK face, or nullptr.
const char* latinFaceFor(const std::string& faces) {
  if (faces == kChineseSansFaces) return "DejaVu Sans";
  if (faces == kChineseSerifFaces) return "DejaVu Serif";
  return nullptr;
}

// Whether a character is punctuation a CJK face draws full-width and a Latin face narrow: the
// middle dot and the general punctuation block (dashes, quotes, bullets, the ellipsis).
bool latinPunctuation(gunichar c) {
  return c == 0x00B7 || (c >= 0x2010 && c <= 0x2027);
}

// The installed families by their lower-cased names, each with whether it is monospace.
const std::map<std::string, bool>& installedFamilies(PangoContext* pango) {
  thread_local std::map<std::string, bool> names = [pango] {
    std::map<std::string, bool> found;
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(pango_context_get_font_map(pango), &families, &n);
    for (int i = 0; i < n; ++i) {
      gchar* name = g_ascii_strdown(pango_font_family_get_name(families[i]), -1);
      found.emplace(name, pango_font_family_is_monospace(families[i]) != FALSE);
      g_free(name);
    }
    g_free(families);
    return found;
  }();
  return names;
}

std::string pageFamilies(const char* cssFamilies, PangoContext* pango, bool chinesePage) {
  const char* sans = chinesePage ? kChineseSansFaces : kSansFaces;
  const char* serif = chinesePage ? kChineseSerifFaces : kSerifFaces;
  std::string_view list = cssFamilies ? cssFamilies : "";
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string name(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '"' || c == '\''; }), name.end());
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.erase(0, 1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "monospace" || name == "ui-monospace") return kMonospaceFaces;
    if (name == "serif" || name == "ui-serif") return serif;
    if (name == "sans-serif" || name == "system-ui" || name == "ui-sans-serif") return sans;
    if (!name.empty() && installedFamilies(pango).count(name)) return name + ",Noto Sans CJK SC";
  }
  return sans;
}

// Whether the faces `pageFamilies` chose are led by a monospace face.
bool monospaceFaces(const std::string& faces, PangoContext* pango) {
  if (faces == kMonospaceFaces) return true;
  std::string first = faces.substr(0, faces.find(','));
  std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto& installed = installedFamilies(pango);
  auto it = installed.find(first);
  return it != installed.end() && it->second;
}

// Font metrics of a description for a language's text, measured once per thread (measuring lays
// out a sample of the language). For Latin text they are the Latin face's, as a browser's normal
// line height is; for Chinese text they take in the CJK face too, whose lines are taller.
std::pair<int, int> ascentAndDescent(PangoContext* pango, const PangoFontDescription* description,
                                     PangoLanguage* language) {
  thread_local std::map<std::string, std::pair<int, int>> measured;
  char* name = pango_font_description_to_string(description);
  auto [it, added] = measured.try_emplace(std::string(name) + "|" + pango_language_to_string(language));
  g_free(name);
  if (added) {
    PangoFontMetrics* m = pango_context_get_metrics(pango, description, language);
    it->second = {int(std::lround(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE))),
                  int(std::lround(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)))};
    pango_font_metrics_unref(m);
  }
  return it->second;
}

// The widths of words measured in a face at a size, kept for the thread's pages (as a browser
// keeps its shaped words): pages of one site use the same faces and words. A face's words are
// forgotten once it has 50,000.
std::unordered_map<std::string, int>& measuredWords(const PangoFontDescription* description) {
  thread_local std::map<std::string, std::unordered_map<std::string, int>> words;
  char* name = pango_font_description_to_string(description);
  auto& measured = words[name];
  g_free(name);
  return measured;
}

// Whether the page has CJK text: characters from U+3000 to U+9FFF (three bytes in UTF-8 led by
// 0xE3 to 0xE9), or full-width forms (led by 0xEF 0xBC or 0xEF 0xBD).
bool hasCJKText(std::string_view html) {
  for (size_t i = 0; i + 2 < html.size(); ++i) {
    const auto c = static_cast<unsigned char>(html[i]), next = static_cast<unsigned char>(html[i + 1]);
    if ((c >= 0xE3 && c <= 0xE9) || (c == 0xEF && (next == 0xBC || next == 0xBD))) return true;
  }
  return false;
}

bool breaksAtSpaceOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

struct PageFont {
  PangoFontDescription* description = nullptr;
  const char* latinFace = nullptr;  // draws Latin punctuation, when the description leads with a CJK face
  std::unordered_map<std::string, int>* widths = nullptr;  // measured words of the face and size
  unsigned decoration = 0;
  int ascent = 0;
  int height = 0;
};

// How deep boxes sized to their content (tables and inline blocks) nest below `el`, counting `el`.
// The engine lays such a box out more than once for each time the box round it is laid out, so
// its work grows by a factor of two or more with each level. Stops as soon as the limit is passed.
int fittedDepth(const litehtml::element::ptr& el, int limit) {
  const auto display = el->get_display();
  const int own = display == litehtml::display_table || display == litehtml::display_inline_table ||
                          display == litehtml::display_inline_block
                      ? 1
                      : 0;
  int deepest = 0;
  for (size_t i = 0, n = el->get_children_count(); i < n && own + deepest <= limit; ++i)
    if (auto child = el->get_child(int(i)); child && child->get_display() != litehtml::display_inline_text)
      deepest = std::max(deepest, fittedDepth(child, limit - own));
  return own + deepest;
}

// An estimate of the engine's work laying the page out, in steps, and the elements and words it
// lays out: each is laid out about three times for each table or inline block round it (`times`),
// and each time finds the room its lines have through each box between it and the box holding the
// floats (`hops`).
struct LayoutWork {
  double steps = 0;
  size_t elements = 0;
};
// The work a page may take to lay out: a base and as much again for each element as the real pages
// measured take about ten times over (a manual's chapters take 3 to 12 steps an element). A chain of
// boxes hundreds deep inside tables nested as deep as allowed takes tens of thousands times that.
constexpr double kLayoutSteps = 2e7;
constexpr double kLayoutStepsPerElement = 100;
void addLayoutWork(const litehtml::element::ptr& el, double times, int hops, int depth, LayoutWork& work) {
  const auto display = el->get_display();
  if (display == litehtml::display_table || display == litehtml::display_inline_table ||
      display == litehtml::display_inline_block)
    times *= 3;
  hops = display != litehtml::display_inline_text && el->is_floats_holder() ? 0 : hops + 1;
  work.steps += times * hops;
  ++work.elements;
  if (depth > limits::kPageDepth + 8) return;
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i)
    if (auto child = el->get_child(int(i))) addLayoutWork(child, times, hops, depth + 1, work);
}

// A box without a top padding or border takes its first child's top margin as its own (the
// engine does that); when the child's margin came from a child of its own, the engine leaves
// it above the child as well, so that the margin is counted once more at each level of boxes
// (the headings of pages made of sections in sections). Moves the child and what follows it up
// by its margin and returns by how much.
int pullFirstChildUp(const litehtml::element::ptr& el, bool block) {
  if (!block || !el->collapse_top_margin() || el->get_overflow() != litehtml::overflow_visible) return 0;
  size_t first = 0;
  const size_t n = el->get_children_count();
  litehtml::element::ptr child;
  for (; first < n; ++first) {
    child = el->get_child(int(first));
    if (!child || child->get_display() == litehtml::display_none || child->is_white_space() || child->is_comment())
      continue;
    const auto position = child->get_element_position();
    if (position == litehtml::element_position_absolute || position == litehtml::element_position_fixed) continue;
    break;
  }
  if (first >= n || !child) return 0;
  const auto display = child->get_display();
  if (child->get_float() != litehtml::float_none ||
      (display != litehtml::display_block && display != litehtml::display_list_item))
    return 0;
  const int margin = child->margin_top();
  const int top = child->get_position().y - child->padding_top() - child->border_top();
  if (margin <= 0 || top != margin || el->margin_top() < margin) return 0;
  for (size_t i = first; i < n; ++i) {
    auto next = el->get_child(int(i));
    if (!next) continue;
    const auto position = next->get_element_position();
    if (position == litehtml::element_position_absolute || position == litehtml::element_position_fixed) continue;
    next->get_position().y -= margin;
  }
  return margin;
}

// The element as one of the engine's tags (nullptr when it is not one), found once for each kind
// of element on the thread (a cast through the page's element kinds costs as much as laying out
// a word).
litehtml::html_tag* asTag(litehtml::element& el) {
  thread_local std::unordered_map<const std::type_info*, bool> tags;
  auto [it, added] = tags.try_emplace(&typeid(el));
  if (added) it->second = dynamic_cast<litehtml::html_tag*>(&el) != nullptr;
  return it->second ? static_cast<litehtml::html_tag*>(&el) : nullptr;
}

// The engine joins the vertical margins of two blocks that follow each other only when the first
// could also join its margin with its last child's, that is without a bottom padding or border,
// and it takes a block's top margin before the first child's margin has joined it; a browser
// joins them always. Wherever the engine added both margins, moves the later block (and what
// follows it) up by the smaller one, from the innermost boxes out, and returns how much shorter
// `el` became.
int joinSiblingMargins(const litehtml::element::ptr& el, int depth) {
  if (depth > limits::kPageDepth + 8) return 0;
  int shift = 0;
  litehtml::element* previous = nullptr;  // the block before, when nothing but blanks came since
  // Only the engine's tags hold children.
  static const litehtml::elements_vector kNone;
  auto* tag = asTag(*el);
  for (const auto& child : tag ? tag->children() : kNone) {
    if (!child) continue;
    const auto display = child->get_display();
    // Words and blanks hold no boxes and are never floats nor placed absolutely: they only move
    // with the boxes before them, and a word (not a blank) parts the blocks round it.
    if (display == litehtml::display_inline_text) {
      child->get_position().y -= shift;
      if (previous && !child->is_white_space()) previous = nullptr;
      continue;
    }
    if (display == litehtml::display_none) continue;
    const auto position = child->get_element_position();
    if (position == litehtml::element_position_absolute || position == litehtml::element_position_fixed) continue;
    const int shrunk = joinSiblingMargins(child, depth + 1);
    child->get_position().y -= shift;
    const bool block = child->get_float() == litehtml::float_none &&
                       (display == litehtml::display_block || display == litehtml::display_list_item ||
                        display == litehtml::display_table);
    if (block) {
      const int above = previous ? previous->margin_bottom() : 0, below = child->margin_top();
      if (previous && above > 0 && below > 0 && child->get_clear() == litehtml::clear_none) {
        const auto& p = previous->get_position();
        const int gap = (child->get_position().y - child->padding_top() - child->border_top()) -
                        (p.y + p.height + previous->padding_bottom() + previous->border_bottom());
        if (gap >= above + below) {
          const int join = std::min(above, below);
          child->get_position().y -= join;
          shift += join;
        }
      }
      previous = child.get();
      shift += shrunk;
    } else if (!child->is_white_space() && !child->is_comment()) {
      previous = nullptr;
    }
  }
  const auto display = el->get_display();
  const bool block = (display == litehtml::display_block || display == litehtml::display_list_item) &&
                     el->get_float() == litehtml::float_none;
  const bool grows = block && el->get_css_height().is_predefined();
  shift += pullFirstChildUp(el, block);
  if (!grows || shift <= 0) return 0;
  auto& box = el->get_position();
  const int shorter = std::min(shift, box.height);
  box.height -= shorter;
  return shorter;
}

// Whether an element draws nothing and takes no room on a line: blanks, comments, hidden
// elements, and inline elements without a margin, padding or border that hold nothing else.
bool showsNothing(const litehtml::element::ptr& el, int depth) {
  if (el->is_white_space() || el->is_comment() || el->get_display() == litehtml::display_none) return true;
  if (depth > limits::kPageDepth + 8 || el->get_display() != litehtml::display_inline || el->is_replaced() ||
      el->is_break() || el->get_element_position() != litehtml::element_position_static)
    return false;
  if (el->margin_left() || el->margin_right() || el->padding_left() || el->padding_right() || el->border_left() ||
      el->border_right())
    return false;
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i)
    if (auto child = el->get_child(int(i)); child && !showsNothing(child, depth + 1)) return false;
  return true;
}

// Inline elements that show nothing before a box's first block ("<div><a id="…"></a><h2>") make
// the engine open a line there, which a browser leaves out (a line of only blanks and empty
// inline elements has no height and holds no margins apart), so that the block's top margin no
// longer joins its box's: the elements are taken out of the tree, in every box.
void dropEmptyLinesBeforeBlocks(const litehtml::element::ptr& el, int depth) {
  if (depth > limits::kPageDepth + 8) return;
  const size_t n = el->get_children_count();
  size_t first = 0;
  while (first < n) {
    auto child = el->get_child(int(first));
    if (child && !showsNothing(child, 0)) break;
    ++first;
  }
  if (first < n && first > 0) {
    auto block = el->get_child(int(first));
    const auto display = block->get_display();
    const bool isBlock = display == litehtml::display_block || display == litehtml::display_list_item ||
                         display == litehtml::display_table;
    if (isBlock && block->get_float() == litehtml::float_none &&
        block->get_element_position() == litehtml::element_position_static) {
      std::vector<litehtml::element::ptr> empty;
      for (size_t i = 0; i < first; ++i)
        if (auto child = el->get_child(int(i)); child && !child->is_white_space()) empty.push_back(child);
      for (const auto& child : empty) el->removeChild(child);
    }
  }
  for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
    if (auto child = el->get_child(int(i)); child && child->get_children_count() > 0)
      dropEmptyLinesBeforeBlocks(child, depth + 1);
}

// Adds declarations to the element's own style attribute: the engine reads that again each time
// it styles the element, after the style sheets, so that they hold where a declaration added to
// its style alone would give way to the page's own. Its style says so at once too.
void addOwnStyle(litehtml::element& el, const std::string& declarations) {
  const char* own = el.get_attr("style");
  el.set_attr("style", ((own ? std::string(own) + ";" : std::string()) + declarations).c_str());
  el.add_style(declarations, "");
}

// How a font size follows the page's default size: an absolute-size keyword ("medium", "large"),
// inherited as such, is looked up again for the family of each element that takes it; a size
// relative to the parent's (em, %, ex, "larger") keeps the parent's kind; a length of its own
// (px, rem, pt) does not follow the default.
struct DefaultSize {
  int keyword = -1;      // index in kSizeKeywords, or -1
  bool follows = false;  // whether the size derives from the default size
};

// The absolute-size keywords, smallest first, with the sizes a browser gives them where the
// default size is 16 pixels, and in text of the monospace family alone (whose default is 13).
constexpr std::string_view kSizeKeywords[] = {"xx-small", "x-small", "small",    "medium",
                                              "large",    "x-large", "xx-large", "xxx-large"};
constexpr int kKeywordSizes[] = {9, 10, 13, 16, 18, 24, 32, 48};
constexpr int kMonospaceKeywordSizes[] = {9, 10, 12, 13, 16, 20, 26, 39};
constexpr DefaultSize kRootSize{3, true};  // "medium", as the page's root starts

DefaultSize declaredSize(const char* declared, DefaultSize parent) {
  if (!declared || !*declared || std::string_view(declared) == "inherit") return parent;
  std::string v(declared);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t i = 0; i < std::size(kSizeKeywords); ++i)
    if (v == kSizeKeywords[i]) return {int(i), true};
  if (v == "larger" || v == "smaller") return {-1, parent.follows};
  const bool relative = v.size() >= 2 && (v.back() == '%' || v.ends_with("em") || v.ends_with("ex"));
  return {-1, relative && !v.ends_with("rem") && parent.follows};
}

// Whether an element's family is the monospace one alone, from the family it declares (none, or
// "inherit": its parent's).
bool monospaceOnly(const char* declared, bool parent) {
  std::string f = declared ? declared : "";
  f.erase(std::remove_if(f.begin(), f.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
          f.end());
  std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
  if (f.empty() || f == "inherit") return parent;
  return f == "monospace";
}

// A browser sets text whose family is the monospace one alone at 13 pixels where the default size
// of other text is 16 (`pre`, `code` and `tt` on most pages), and takes a size keyword there from
// a table of its own ("large" is 16 pixels in such text, 18 in other text), as long as no element
// above it set a size of its own in pixels or other lengths: such elements get the size the
// keyword they take gives in their family, or else 13/16 of their size, and what they hold is
// styled again from it; an element inside them that leaves the monospace family gets its size back.
void sizeMonospaceText(const litehtml::element::ptr& el, DefaultSize parentSize, bool parentMonospace, bool restyle,
                       int depth) {
  if (depth > limits::kPageDepth + 8 || el->is_comment()) return;
  if (restyle) el->parse_styles(true);
  const char* tag = el->get_tagName();
  if (!tag || !*tag || el->is_white_space()) return;  // a word or a blank
  const DefaultSize size = declaredSize(el->get_style_property("font-size", false, nullptr), parentSize);
  const bool monospace = monospaceOnly(el->get_style_property("font-family", false, nullptr), parentMonospace);
  int wanted = 0;
  if (size.keyword >= 0)
    wanted = (monospace ? kMonospaceKeywordSizes : kKeywordSizes)[size.keyword];
  else if (size.follows && monospace != parentMonospace && el->get_font_size() > 0)
    wanted = std::max(1, int(std::lround(el->get_font_size() * (monospace ? 13.0 / 16.0 : 16.0 / 13.0))));
  if (wanted > 0 && wanted != el->get_font_size()) {
    addOwnStyle(*el, "font-size: " + std::to_string(wanted) + "px");
    el->parse_styles(true);
    restyle = true;
  }
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i)
    if (auto child = el->get_child(int(i))) sizeMonospaceText(child, size, monospace, restyle, depth + 1);
}

// Sets how an element of the engine's is displayed and aligned on its line, as if its own style
// said so (which it is made to say, for a later styling of the page), without styling it again.
struct BoxAccess : litehtml::html_tag {
  static void set(litehtml::element& el, litehtml::style_display display, const char* declaration,
                  std::optional<litehtml::vertical_align> align = std::nullopt) {
    auto* tag = dynamic_cast<litehtml::html_tag*>(&el);
    if (!tag) return;
    tag->*(&BoxAccess::m_display) = display;
    if (align) tag->*(&BoxAccess::m_vertical_align) = *align;
    if (declaration) addOwnStyle(el, declaration);
  }
};

bool declares(const litehtml::element& el, const char* property, std::initializer_list<std::string_view> values) {
  const char* v = el.get_style_property(property, false, nullptr);
  if (!v) return false;
  std::string value(v);
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The element's children as a vector of its own, to put others in their place at once (taking
// them out one by one costs as many moves as the element has children, each time).
struct ChildrenAccess : litehtml::html_tag {
  static litehtml::elements_vector& of(litehtml::element& el) { return el.*(&ChildrenAccess::m_children); }
};

// The tracks of a grid's columns (grid-template-columns), each as written: "fit-content(30%)",
// "1fr", "200px" …; a repeat() with a count is written out; none when the count is unknown
// (auto-fill, auto-fit) or the grid names none.
std::vector<std::string> gridColumns(const char* value) {
  std::vector<std::string> tracks;
  if (!value) return tracks;
  const std::string_view v(value);
  for (size_t i = 0; i < v.size();) {
    if (std::isspace(static_cast<unsigned char>(v[i]))) {
      ++i;
      continue;
    }
    if (v[i] == '[') {  // line names
      const size_t end = v.find(']', i);
      i = end == std::string_view::npos ? v.size() : end + 1;
      continue;
    }
    size_t end = i;
    int open = 0;
    while (end < v.size() && (open > 0 || !std::isspace(static_cast<unsigned char>(v[end])))) {
      if (v[end] == '(') ++open;
      if (v[end] == ')') --open;
      ++end;
    }
    const std::string_view track = v.substr(i, end - i);
    i = end;
    if (track.size() > 7 && strncasecmp(track.data(), "repeat(", 7) == 0) {
      const size_t comma = track.find(',');
      const int count =
          comma == std::string_view::npos ? 0 : std::atoi(std::string(track.substr(7, comma - 7)).c_str());
      if (count <= 0 || count > 64) return {};
      const auto inner = gridColumns(std::string(track.substr(comma + 1, track.size() - comma - 2)).c_str());
      for (int n = 0; n < count && tracks.size() <= 64; ++n) tracks.insert(tracks.end(), inner.begin(), inner.end());
      continue;
    }
    tracks.emplace_back(track);
    if (tracks.size() > 64) return {};
  }
  return tracks;
}

// The engine has no grids either and takes "display: grid" for an inline element (the field lists
// of a manual's pages: a name, then its value beside it). A grid of columns is laid out as a table
// as wide as the grid: its items, in order, fill rows of as many cells as the grid has columns,
// each at the top of its cell; a column of a width in lengths keeps it. A grid of one column, or
// of columns it does not count, stacks its items as blocks. Items placed or spanning by
// themselves are not done. A grid becomes a table only as deep as tables and inline blocks may nest.
void layOutGrid(const litehtml::element::ptr& el, int fitted) {
  const bool inlineGrid = declares(*el, "display", {"inline-grid"});
  const auto columns = gridColumns(el->get_style_property("grid-template-columns", false, nullptr));
  std::vector<litehtml::element::ptr> items;
  bool words = false;
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i) {
    auto child = el->get_child(int(i));
    if (!child || child->is_white_space() || child->is_comment()) continue;
    const char* tag = child->get_tagName();
    if (!tag || !*tag) words = true;
    const auto position = child->get_element_position();
    if (child->get_display() == litehtml::display_none || position == litehtml::element_position_absolute ||
        position == litehtml::element_position_fixed)
      continue;
    items.push_back(child);
  }
  if (columns.size() < 2 || words || fitted + 1 > limits::kPageFittedDepth) {
    BoxAccess::set(*el, inlineGrid ? litehtml::display_inline_block : litehtml::display_block,
                   inlineGrid ? "display: inline-block" : "display: block");
    for (const auto& item : items)
      if (item->get_display() == litehtml::display_inline || item->get_display() == litehtml::display_inline_block)
        addOwnStyle(*item, "display: block");
    el->parse_styles(false);
    return;
  }
  addOwnStyle(*el, inlineGrid ? "display: inline-table; border-collapse: separate; border-spacing: 0"
                              : "display: table; border-collapse: separate; border-spacing: 0");
  if (!inlineGrid && el->get_css_width().is_predefined()) addOwnStyle(*el, "width: 100%");
  for (size_t i = 0; i < items.size(); ++i) {
    std::string cell = "display: table-cell; vertical-align: top";
    const std::string& track = columns[i % columns.size()];
    litehtml::css_length length;
    length.fromString(track);
    if (!length.is_predefined() && track.find('(') == std::string::npos && track.find("fr") == std::string::npos)
      cell += "; width: " + track;
    addOwnStyle(*items[i], cell);
  }
  litehtml::elements_vector rows;
  for (size_t i = 0; i < items.size(); i += columns.size()) {
    auto row = std::make_shared<litehtml::html_tag>(el->get_document());
    row->set_tagName("lq-grid-row");
    row->set_attr("style", "display: table-row");
    row->add_style("display: table-row", "");
    row->parent(el);
    for (size_t j = i; j < std::min(items.size(), i + columns.size()); ++j) row->appendChild(items[j]);
    rows.push_back(std::move(row));
  }
  ChildrenAccess::of(*el) = std::move(rows);
  el->parse_styles(false);
  el->init();
}

// The engine has no flexible boxes and takes "display: flex" for an inline element, so that a
// page's navigation bar of links and pictures in a flex row, or its whole layout in a flex box,
// came apart. The plain case is laid out as a browser shows it: a flex container is a block (an
// inline-flex one an inline block); the items of a row stand side by side as inline blocks on
// its line, aligned as align-items asks, without the blanks between them; the items of a column
// are blocks. Growing, shrinking, wrapping and justify-content are not done. Items become inline
// blocks only as deep as tables and inline blocks may nest (`fitted` counts those round `el`).
void layOutFlexBoxes(const litehtml::element::ptr& el, int fitted, int depth,
                     std::vector<std::weak_ptr<litehtml::element>>& centred) {
  if (depth > limits::kPageDepth + 8 || el->is_comment() || el->is_white_space()) return;
  const char* tag = el->get_tagName();
  if (!tag || !*tag) return;  // a word
  if (declares(*el, "display", {"grid", "inline-grid"})) layOutGrid(el, fitted);
  const bool flex = declares(*el, "display", {"flex", "inline-flex"});
  if (flex) {
    const bool inlineFlex = declares(*el, "display", {"inline-flex"});
    BoxAccess::set(*el, inlineFlex ? litehtml::display_inline_block : litehtml::display_block,
                   inlineFlex ? "display: inline-block" : "display: block");
    // The blanks between items take no room.
    std::vector<litehtml::element::ptr> blanks;
    for (size_t i = 0, n = el->get_children_count(); i < n; ++i)
      if (auto child = el->get_child(int(i)); child && child->is_white_space()) blanks.push_back(child);
    for (const auto& blank : blanks) el->removeChild(blank);
  }
  const auto display = el->get_display();
  const int own = display == litehtml::display_table || display == litehtml::display_inline_table ||
                          display == litehtml::display_inline_block
                      ? 1
                      : 0;
  const bool column = flex && declares(*el, "flex-direction", {"column", "column-reverse"});
  const bool row = flex && !column && fitted + own + 1 <= limits::kPageFittedDepth;
  auto align = litehtml::va_top;
  const char* aligned = "vertical-align: top";
  if (row) {
    if (declares(*el, "align-items", {"center"})) align = litehtml::va_middle, aligned = "vertical-align: middle";
    if (declares(*el, "align-items", {"flex-end", "end"}))
      align = litehtml::va_bottom, aligned = "vertical-align: bottom";
    if (declares(*el, "align-items", {"baseline"})) align = litehtml::va_baseline, aligned = "vertical-align: baseline";
  }
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i) {
    auto child = el->get_child(int(i));
    if (!child) continue;
    const char* childTag = child->get_tagName();
    const auto position = child->get_element_position();
    const bool item = flex && childTag && *childTag && child->get_display() != litehtml::display_none &&
                      child->get_display() != litehtml::display_table &&
                      position != litehtml::element_position_absolute && position != litehtml::element_position_fixed;
    if (item && row) {
      // An item that is a flex box itself is laid out as an inline one below.
      if (declares(*child, "display", {"flex", "inline-flex"})) addOwnStyle(*child, "display: inline-flex");
      BoxAccess::set(*child, litehtml::display_inline_block, aligned, align);
      if (!declares(*child, "display", {"inline-flex"})) addOwnStyle(*child, "display: inline-block");
    } else if (item && column && !declares(*child, "display", {"flex", "inline-flex"})) {
      BoxAccess::set(*child, litehtml::display_block, "display: block");
    }
    layOutFlexBoxes(child, fitted + own, depth + 1, centred);
  }
  if (row && align == litehtml::va_middle && !el->get_css_height().is_predefined()) centred.push_back(el);
}

// A flex row of a height of its own whose items are centred (a navigation bar of 40 points) holds
// them in its middle: moves its items down by half the room they leave.
void centreFlexRows(const std::vector<std::weak_ptr<litehtml::element>>& rows) {
  for (const auto& weak : rows) {
    auto el = weak.lock();
    if (!el) continue;
    int top = INT_MAX, bottom = INT_MIN;
    for (size_t i = 0, n = el->get_children_count(); i < n; ++i) {
      auto child = el->get_child(int(i));
      if (!child || child->get_display() == litehtml::display_none || child->is_white_space()) continue;
      const auto position = child->get_element_position();
      if (position == litehtml::element_position_absolute || position == litehtml::element_position_fixed) continue;
      const auto& p = child->get_position();
      top = std::min(top, p.y - child->content_margins_top());
      bottom = std::max(bottom, p.y + p.height + child->content_margins_bottom());
    }
    if (top > bottom) continue;
    const int shift = (el->get_position().height - (bottom - top)) / 2 - top;
    if (shift <= 0) continue;
    for (size_t i = 0, n = el->get_children_count(); i < n; ++i) {
      auto child = el->get_child(int(i));
      if (!child) continue;
      const auto position = child->get_element_position();
      if (position == litehtml::element_position_absolute || position == litehtml::element_position_fixed) continue;
      child->get_position().y += shift;
    }
  }
}

// The engine takes a percentage of a box's width from the width its parent's style gives, which
// for a parent sized by its border (box-sizing: border-box) takes in the parent's padding and
// borders too: the bars of a menu button 40 points wide with 8 points of padding a side, 100%
// wide, came out 40 wide, over the logo beside it, where a browser makes them 22. Such a box of a
// width in lengths (and paddings, borders and a height in lengths or none) is sized by its
// content instead, with the width and height of its content: laid out the same itself, it gives
// its children the right width for their percentages.
struct BorderBoxAccess : litehtml::html_tag {
  static void sizeByContent(litehtml::element& el) {
    auto* tag = dynamic_cast<litehtml::html_tag*>(&el);
    if (!tag || tag->*(&BorderBoxAccess::m_box_sizing) != litehtml::box_sizing_border_box) return;
    const litehtml::css_length& width = tag->*(&BorderBoxAccess::m_css_width);
    const litehtml::css_length& height = tag->*(&BorderBoxAccess::m_css_height);
    const auto length = [](const litehtml::css_length& l) {
      return !l.is_predefined() && l.units() != litehtml::css_units_percentage;
    };
    const auto none = [](const litehtml::css_length& l) { return l.is_predefined() || l.val() == 0; };
    if (!length(width) || !(height.is_predefined() || length(height)) ||
        !none(tag->*(&BorderBoxAccess::m_css_min_width)) || !none(tag->*(&BorderBoxAccess::m_css_min_height)) ||
        !(tag->*(&BorderBoxAccess::m_css_max_width)).is_predefined() ||
        !(tag->*(&BorderBoxAccess::m_css_max_height)).is_predefined())
      return;
    const litehtml::css_margins& padding = tag->*(&BorderBoxAccess::m_css_padding);
    const litehtml::css_borders& borders = tag->*(&BorderBoxAccess::m_css_borders);
    for (const auto* l : {&padding.left, &padding.right, &padding.top, &padding.bottom})
      if (!l->is_predefined() && l->units() == litehtml::css_units_percentage) return;
    auto* doc = el.get_document().get();
    const int size = el.get_font_size();
    auto px = [&](litehtml::css_length l) { return l.is_predefined() ? 0 : doc->cvt_units(l, size); };
    auto border = [&](const litehtml::css_border& b) {
      return b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden ? 0 : px(b.width);
    };
    const int contentWidth =
        std::max(0, px(width) - px(padding.left) - px(padding.right) - border(borders.left) - border(borders.right));
    std::string declarations = "box-sizing: content-box; width: " + std::to_string(contentWidth) + "px";
    litehtml::css_length w;
    w.set_value(float(contentWidth), litehtml::css_units_px);
    tag->*(&BorderBoxAccess::m_css_width) = w;
    if (!height.is_predefined()) {
      const int contentHeight =
          std::max(0, px(height) - px(padding.top) - px(padding.bottom) - border(borders.top) - border(borders.bottom));
      litehtml::css_length h;
      h.set_value(float(contentHeight), litehtml::css_units_px);
      tag->*(&BorderBoxAccess::m_css_height) = h;
      declarations += "; height: " + std::to_string(contentHeight) + "px";
    }
    tag->*(&BorderBoxAccess::m_box_sizing) = litehtml::box_sizing_content_box;
    addOwnStyle(el, declarations);
  }
};

// The engine gives a line that holds nothing but a kept line end no height when it opens its box
// (a <pre> whose text starts with an empty line showed it as none): such a line end gets an empty
// word before it, which holds the line open as a browser does.
void holdLeadingLineEnd(const litehtml::element::ptr& el) {
  auto& children = ChildrenAccess::of(*el);
  if (children.empty()) return;
  const auto ws = el->get_white_space();
  if (ws != litehtml::white_space_pre && ws != litehtml::white_space_pre_line && ws != litehtml::white_space_pre_wrap)
    return;
  const char* first = children.front()->get_tagName();
  if ((!first || !*first) && children.front()->is_break()) {
    auto word = pageWord("", false, el->get_document());
    word->parent(el);
    children.insert(children.begin(), word);
    word->parse_styles(false);
  }
}

// Whether the child is a word (not a blank) or an inline element that holds one word alone (a
// heading's "¶", a footnote's "[4]", a word in <code>), through inline elements round it.
bool isWord(const litehtml::element& el) {
  const char* tag = el.get_tagName();
  return (!tag || !*tag) && !el.is_white_space() && !el.is_comment() && !el.is_break();
}
bool holdsOneWord(const litehtml::element& el, int depth) {
  if (depth > 4 || el.get_display() != litehtml::display_inline || el.get_children_count() != 1) return false;
  const char* tag = el.get_tagName();
  if (!tag || !*tag || el.get_element_position() != litehtml::element_position_static) return false;
  const auto child = el.get_child(0);
  return child && (isWord(*child) || holdsOneWord(*child, depth + 1));
}

// The text of a word, or of the word an element of one word holds.
std::string pieceText(litehtml::element& el) {
  litehtml::element* word = &el;
  for (int depth = 0; depth < 6 && word->get_children_count() == 1; ++depth) word = word->get_child(0).get();
  litehtml::tstring text;
  word->get_text(text);
  return text;
}

// Whether a line may not break between two pieces that touch: it may after a hyphen before a
// letter, and next to Chinese text (whose breaking the engine does by pango's rules within a text).
bool holdTogether(const std::string& left, const std::string& right) {
  if (left.empty() || right.empty() || !g_utf8_validate(left.c_str(), -1, nullptr) ||
      !g_utf8_validate(right.c_str(), -1, nullptr))
    return true;
  const gunichar l = g_utf8_get_char(g_utf8_prev_char(left.c_str() + left.size()));
  const gunichar r = g_utf8_get_char(right.c_str());
  if (l == '-' && r < 0x80 && std::isalnum(int(r))) return false;
  const auto cjk = [](gunichar c) { return c >= 0x2E80; };
  return !cjk(l) && !cjk(r);
}

// A box holding words together (see glueWordsAcrossElements). Its own style is the same for every
// box, so that two boxes whose parents give them the same inherited properties and font size come
// out styled alike: the first box of each such parent styles itself, the others take its styles.
class GluedBox final : public litehtml::html_tag {
 public:
  static constexpr const char* kStyle = "display: inline-block; white-space: nowrap";

  // The inherited properties the first box asked for, and the boxes styled for each parent's
  // answers to them (with the parent's font size).
  struct Styles {
    std::vector<std::string> asked;
    bool known = false;
    std::unordered_map<std::string, const GluedBox*> styled;
    const litehtml::element* lastParent = nullptr;  // the parent of the box made last, and the box
    const GluedBox* lastStyled = nullptr;           // whose styles it has
  };

  explicit GluedBox(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc) {}

  // A box for `parent`, styled.
  static std::shared_ptr<GluedBox> make(const litehtml::element::ptr& parent, Styles& styles) {
    auto box = std::make_shared<GluedBox>(parent->get_document());
    box->set_tagName("lq-nobr");
    box->set_attr("style", kStyle);
    box->parent(parent);
    // The boxes under one parent come one after another.
    if (styles.lastStyled && styles.lastParent == parent.get()) {
      box->takeStyles(*styles.lastStyled);
      return box;
    }
    styles.lastParent = parent.get();
    if (styles.known) {
      const auto it = styles.styled.find(answersOf(*parent, styles.asked));
      if (it != styles.styled.end()) {
        box->takeStyles(*it->second);
        styles.lastStyled = it->second;
        return box;
      }
    }
    box->add_style(kStyle, "");
    const size_t asked = styles.asked.size();
    box->asked_ = &styles.asked;
    box->parse_styles(false);
    box->asked_ = nullptr;
    // A box that asked for more than those before answers for the boxes to come alone.
    if (!styles.known || styles.asked.size() != asked) styles.styled.clear();
    styles.known = true;
    styles.styled.emplace(answersOf(*parent, styles.asked), box.get());
    styles.lastStyled = box.get();
    return box;
  }

  const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                              const litehtml::tchar_t* def) const override {
    if (asked_ && inherited && name && std::find(asked_->begin(), asked_->end(), name) == asked_->end())
      asked_->emplace_back(name);
    return html_tag::get_style_property(name, inherited, def);
  }

 private:
  // What the parent gives a box: its answers to the properties asked for, and its font size.
  static std::string answersOf(const litehtml::element& parent, const std::vector<std::string>& asked) {
    std::string key = std::to_string(parent.get_font_size());
    for (const auto& name : asked) {
      const char* value = parent.get_style_property(name.c_str(), true, nullptr);
      key += value ? '=' : '-';
      if (value) key += value;
      key += '\0';
    }
    return key;
  }

  // The styles the engine works out for the box, from those it worked out for one like it.
  void takeStyles(const GluedBox& f) {
    m_style = f.m_style;
    m_el_position = f.m_el_position;
    m_text_align = f.m_text_align;
    m_overflow = f.m_overflow;
    m_white_space = f.m_white_space;
    m_display = f.m_display;
    m_visibility = f.m_visibility;
    m_box_sizing = f.m_box_sizing;
    m_z_index = f.m_z_index;
    m_vertical_align = f.m_vertical_align;
    m_float = f.m_float;
    m_clear = f.m_clear;
    m_css_text_indent = f.m_css_text_indent;
    m_css_width = f.m_css_width;
    m_css_height = f.m_css_height;
    m_css_min_width = f.m_css_min_width;
    m_css_min_height = f.m_css_min_height;
    m_css_max_width = f.m_css_max_width;
    m_css_max_height = f.m_css_max_height;
    m_css_offsets = f.m_css_offsets;
    m_css_margins = f.m_css_margins;
    m_css_padding = f.m_css_padding;
    m_css_borders = f.m_css_borders;
    m_margins = f.m_margins;
    m_padding = f.m_padding;
    m_borders = f.m_borders;
    m_line_height = f.m_line_height;
    m_lh_predefined = f.m_lh_predefined;
    m_list_style_type = f.m_list_style_type;
    m_list_style_position = f.m_list_style_position;
    m_bg = f.m_bg;
    m_font = f.m_font;
    m_font_size = f.m_font_size;
    m_font_metrics = f.m_font_metrics;
    m_css_border_spacing_x = f.m_css_border_spacing_x;
    m_css_border_spacing_y = f.m_css_border_spacing_y;
    m_border_spacing_x = f.m_border_spacing_x;
    m_border_spacing_y = f.m_border_spacing_y;
    m_border_collapse = f.m_border_collapse;
  }

  std::vector<std::string>* asked_ = nullptr;  // while the first box styles itself
};

// A browser breaks a line only where the text allows it, wherever the elements end: "Tutorial¶"
// (a heading's word and the anchor after it) stays on one line. The engine breaks between any two
// elements, so that the anchor took a line of its own. Words and one-word inline elements that
// follow each other without a blank, across an element's end, are held together in an inline box
// that does not break (as far as tables and inline blocks may nest, for up to `budget` boxes). On the
// same way through the tree, boxes sized by their border are sized by their content
// (BorderBoxAccess) and lines opened by a kept line end held open (holdLeadingLineEnd).
void glueWordsAcrossElements(const litehtml::element::ptr& el, int fitted, int depth, int& budget,
                             GluedBox::Styles& styles) {
  if (depth > limits::kPageDepth + 8) return;
  const char* tag = el->get_tagName();
  if (!tag || !*tag) return;  // a word
  const auto display = el->get_display();
  if (display == litehtml::display_none) return;
  // The other mends of the tree on the same way through it.
  BorderBoxAccess::sizeByContent(*el);
  holdLeadingLineEnd(el);
  const int own = display == litehtml::display_table || display == litehtml::display_inline_table ||
                          display == litehtml::display_inline_block
                      ? 1
                      : 0;
  auto& children = ChildrenAccess::of(*el);
  if (children.size() >= 2 && budget > 0 && fitted + own + 1 <= limits::kPageFittedDepth) {
    // The elements of one word first (most boxes hold none), then the words beside them.
    std::vector<char> piece(children.size());  // 0: none, 1: a word, 2: an element of one word
    bool any = false;
    for (size_t i = 0; i < children.size(); ++i) {
      const char* name = children[i]->get_tagName();
      if (name && *name && holdsOneWord(*children[i], 0)) piece[i] = 2, any = true;
    }
    const auto ws = any ? el->get_white_space() : litehtml::white_space_nowrap;
    if (ws == litehtml::white_space_normal || ws == litehtml::white_space_pre_line ||
        ws == litehtml::white_space_pre_wrap) {
      for (size_t i = 0; i < children.size(); ++i)
        if (!piece[i] && ((i > 0 && piece[i - 1] == 2) || (i + 1 < children.size() && piece[i + 1] == 2)))
          piece[i] = isWord(*children[i]) ? 1 : 0;
      // Where the pieces may part anyway.
      std::vector<char> parts(children.size());
      for (size_t i = 1; i < children.size(); ++i)
        parts[i] = piece[i - 1] && piece[i] && (piece[i - 1] == 2 || piece[i] == 2) &&
                   !holdTogether(pieceText(*children[i - 1]), pieceText(*children[i]));
      litehtml::elements_vector kept;
      kept.reserve(children.size());
      for (size_t i = 0; i < children.size();) {
        size_t end = i + 1;
        while (end < children.size() && piece[end - 1] && piece[end] && (piece[end - 1] == 2 || piece[end] == 2) &&
               !parts[end])
          ++end;
        if (end - i < 2 || budget <= 0) {
          kept.push_back(children[i++]);
          continue;
        }
        --budget;
        // Styled before it holds them: what they inherit stays as it was (the box's white-space
        // acts on the box's own lines).
        auto box = GluedBox::make(el, styles);
        for (; i < end; ++i) box->appendChild(children[i]);
        kept.push_back(std::move(box));
      }
      children = std::move(kept);
    }
  }
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->get_children_count() > 0)
      glueWordsAcrossElements(children[i], fitted + own, depth + 1, budget, styles);
}

// The text with runs of blanks made one space and the ends trimmed.
std::string collapsed(const std::string& text) {
  std::string t;
  for (char ch : text) {
    bool blank = std::isspace(static_cast<unsigned char>(ch));
    if (blank && (t.empty() || t.back() == ' ')) continue;
    t += blank ? ' ' : ch;
  }
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The colour a side of a border is drawn in: inset and outset borders (as a table with a border
// attribute draws) are darker on the sides facing away from the light and lighter on the others,
// as a browser draws them: an inset border darker above and left, an outset one below and right;
// black draws as dark and light grey.
litehtml::web_color shadedBorderColor(const litehtml::border& side, bool topOrLeft) {
  const bool inset = side.style == litehtml::border_style_inset, outset = side.style == litehtml::border_style_outset;
  litehtml::web_color shade = side.color;
  if (!inset && !outset) return shade;
  const bool dark = topOrLeft == inset;
  const double most = std::max({shade.red, shade.green, shade.blue}) / 255.0;
  if (most == 0) {
    shade.red = shade.green = shade.blue = dark ? 0x54 : 0xA8;
    return shade;
  }
  const double factor = dark ? std::max(0.0, (most - 0.33) / most) : std::min(1.0, most + 0.33) / most;
  shade.red = litehtml::byte(std::clamp(shade.red * factor, 0.0, 255.0));
  shade.green = litehtml::byte(std::clamp(shade.green * factor, 0.0, 255.0));
  shade.blue = litehtml::byte(std::clamp(shade.blue * factor, 0.0, 255.0));
  return shade;
}

void setColor(cairo_t* c, const litehtml::web_color& color) {
  cairo_set_source_rgba(c, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

void roundedRect(cairo_t* c, double x, double y, double w, double h, const litehtml::border_radiuses& r) {
  if (r.top_left_x <= 0 && r.top_right_x <= 0 && r.bottom_left_x <= 0 && r.bottom_right_x <= 0) {
    cairo_rectangle(c, x, y, w, h);
    return;
  }
  auto corner = [&](double cx, double cy, double rad, double from) {
    rad = std::min({rad, w / 2, h / 2});
    if (rad <= 0) {
      cairo_line_to(c, cx, cy);
      return;
    }
    double ox = (from == M_PI || from == M_PI / 2) ? rad : -rad;
    double oy = (from == M_PI || from == 3 * M_PI / 2) ? rad : -rad;
    cairo_arc(c, cx + ox, cy + oy, rad, from, from + M_PI / 2);
  };
  cairo_new_sub_path(c);
  corner(x, y, r.top_left_x, M_PI);
  corner(x + w, y, r.top_right_x, 3 * M_PI / 2);
  corner(x + w, y + h, r.bottom_right_x, 0);
  corner(x, y + h, r.bottom_left_x, M_PI / 2);
  cairo_close_path(c);
}

void roundedRect(cairo_t* c, const litehtml::position& p, const litehtml::border_radiuses& r) {
  roundedRect(c, p.x, p.y, p.width, p.height, r);
}

// Calls `found` with each inline SVG picture's element and the picture's number.
void forEachInlinePicture(const litehtml::element::ptr& el, int depth,
                          const std::function<void(const litehtml::element::ptr&, size_t)>& found) {
  if (depth > limits::kPageDepth + 8 || el->is_comment()) return;
  const char* tag = el->get_tagName();
  if (tag && std::strcmp(tag, "img") == 0) {
    const std::string_view src = el->get_attr("src", "");
    size_t n = 0;
    if (src.substr(0, kInlineSVGScheme.size()) == kInlineSVGScheme &&
        std::from_chars(src.data() + kInlineSVGScheme.size(), src.data() + src.size(), n).ec == std::errc())
      found(el, n);
    return;
  }
  for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
    if (auto child = el->get_child(int(i))) forEachInlinePicture(child, depth + 1, found);
}

// The text style an inline SVG picture takes from the element it stands in, as a style sheet for the
// picture's root (below the picture's own styles and attributes, as what it inherits is): the
// element's family (as the page's text maps it to faces), size, weight, style and colour.
std::string inheritedTextStyle(const litehtml::element::ptr& el, PangoContext* pango, bool chinesePage) {
  std::string faces;
  const std::string mapped = pageFamilies(el->get_style_property("font-family", true, nullptr), pango, chinesePage);
  for (std::string_view list = mapped; !list.empty();) {
    const size_t comma = list.find(',');
    std::string name;
    for (char ch : list.substr(0, comma))
      if (ch != '"' && ch != '\\' && static_cast<unsigned char>(ch) >= 0x20) name += ch;
    if (!name.empty()) faces += (faces.empty() ? "\"" : ",\"") + name + "\"";
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  auto keyword = [](const char* value) {
    std::string word;
    for (const char* p = value ? value : ""; *p; ++p)
      if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '-') word += *p;
    return word.empty() ? std::string("normal") : word;
  };
  const auto color = el->get_color("color", true, litehtml::web_color(0, 0, 0));
  // The reader's rules outrank the picture's presentation attributes: each applies where the root
  // has no attribute of its own for the property.
  std::string sheet;
  auto rule = [&](const char* property, const std::string& value) {
    sheet += std::string(":root:not([") + property + "]){" + property + ":" + value + "}";
  };
  rule("font-family", faces.empty() ? std::string("sans-serif") : faces);
  rule("font-size", std::to_string(std::clamp(el->get_font_size(), 1, 2000)) + "px");
  rule("font-weight", keyword(el->get_style_property("font-weight", true, nullptr)));
  rule("font-style", keyword(el->get_style_property("font-style", true, nullptr)));
  rule("color",
       "rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) + ")");
  return sheet;
}

// The box cut to the canvas's clip with a wide border round it (user space). Paths far outside the
// canvas would pass cairo's fixed-point range on a very long page (about 8 million device
// pixels) and draw garbage; inside the border a cut box draws the same as the whole one.
litehtml::position nearClip(cairo_t* c, const litehtml::position& p) {
  constexpr double kBorder = 4096;
  double x0, y0, x1, y1;
  cairo_clip_extents(c, &x0, &y0, &x1, &y1);
  const int left = std::max(p.left(), int(std::floor(x0 - kBorder))),
            top = std::max(p.top(), int(std::floor(y0 - kBorder)));
  const int right = std::min(p.right(), int(std::ceil(x1 + kBorder))),
            bottom = std::min(p.bottom(), int(std::ceil(y1 + kBorder)));
  return litehtml::position(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

// The document container: fonts, text, pictures and boxes through pango and cairo.
class PageContainer : public litehtml::document_container, public PagePictures, public PageShadows {
 public:
  std::string baseURL;
  std::string title;
  std::map<std::string, ImagePtr> images;  // resolved address → picture (nullptr: not given / failed)
  std::map<std::string, std::shared_ptr<SVGPicture>> svgs;  // resolved address → SVG picture
  std::set<std::string> failedImages;                       // resolved addresses given as failed
  // The pictures as they are drawn: rasters of each picture (an SVG picture or an image) at the
  // sizes the page draws it, made once, off the main thread where the page is prepared there
  // (`preparePictures`); a picture drawn at a size without one is rasterised as it is drawn.
  struct Raster {
    std::shared_ptr<const void> picture;  // kept while its raster is: the rasters are found by its address
    cairo_surface_t* surface = nullptr;   // nullptr: the picture cannot be drawn
    int width = 0, height = 0;
    bool used = true;  // by the page's last preparation
    Raster() = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() {
      if (surface) cairo_surface_destroy(surface);
    }
  };
  std::map<std::tuple<const void*, int, int>, std::unique_ptr<Raster>> rasters;
  int64_t rasterPixels = 0;
  int64_t pictureRasterBudget = limits::kPictureRasterPixels, pageRasterBudget = limits::kPageRasterPixels;
  double rasterScale = 2;  // the pixels a point the pictures are prepared at
  // While the page's pictures are found: the draw records each picture it would draw, by address
  // and size in points, and draws nothing.
  bool recording = false;
  std::vector<std::pair<std::string, litehtml::size>> recorded;
  std::vector<std::string> imageOrder;
  mutable std::unordered_map<std::string, std::string> resolved;  // `resolve`'s addresses
  const WebDocument::StyleSheets* sheets = nullptr;               // during the parse only
  const PageNames* names = nullptr;                               // during the parse only
  std::vector<std::string> importing, missingSheets;
  std::optional<std::string> clicked;
  int clientWidth = 375;
  PangoContext* pango = nullptr;
  // The language whose text sets the lines' normal height, and whose faces the generic families
  // are: Chinese on a page with CJK text.
  PangoLanguage* metricsLanguage = pango_language_from_string("en");
  bool chinesePage = false;
  // The padding boxes of the boxes being drawn whose overflow is not shown, outermost first.
  std::vector<litehtml::position> clips;

  PageContainer() : pango(threadPangoContext()) {}

  double scale = 2;  // the screen's pixels a point, as the sheets' media queries ask it

  // Forgets what a styling of the page found, to style it again from its start at the address.
  void reset(const std::string& pageURL) {
    baseURL = pageURL;
    title.clear();
    images.clear();
    svgs.clear();
    failedImages.clear();
    imageOrder.clear();
    resolved.clear();
    importing.clear();
    missingSheets.clear();
    clicked.reset();
    rasters.clear();
    rasterPixels = 0;
    metricsLanguage = pango_language_from_string("en");
    chinesePage = false;
    clips.clear();
  }

  // What is drawn while it lives is cut to the boxes whose overflow is not shown.
  class Clipped {
   public:
    Clipped(cairo_t* c, const std::vector<litehtml::position>& clips) : c_(clips.empty() ? nullptr : c) {
      if (!c_) return;
      cairo_save(c_);
      for (const auto& p : clips) {
        cairo_rectangle(c_, p.x, p.y, std::max(0, p.width), std::max(0, p.height));
        cairo_clip(c_);
      }
    }
    ~Clipped() {
      if (c_) cairo_restore(c_);
    }
    Clipped(const Clipped&) = delete;
    Clipped& operator=(const Clipped&) = delete;

   private:
    cairo_t* c_;
  };

  // The engine asks for a picture's size by its address at each layout: each address is resolved
  // once against the page's base as it is then.
  std::string resolve(const char* src, const char* base) const {
    std::string key;
    for (const std::string_view part :
         {std::string_view(baseURL), std::string_view(base ? base : ""), std::string_view(src ? src : "")}) {
      key += std::to_string(part.size());
      key += ':';
      key += part;
    }
    auto [it, added] = resolved.try_emplace(std::move(key));
    if (!added) return it->second;
    std::string b = base && *base ? urlResolve(baseURL, base) : baseURL;
    std::string s = src ? src : "";
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    it->second = urlResolve(b, s);
    return it->second;
  }

  bool pictureFailed(const char* src) const override {
    return !failedImages.empty() && failedImages.count(resolve(src, nullptr)) > 0;
  }

  // The sign is a grey frame with a torn corner, as browsers mark a picture that did not load.
  void drawMissingPicture(litehtml::uint_ptr hdc, const litehtml::position& box, const std::string& text,
                          litehtml::uint_ptr font, const litehtml::web_color& color, int baseline) override {
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    if (!c) return;
    const Clipped clipped(c, clips);
    const double side = PageImage::kSignSize;
    const double x = box.x, y = box.y + std::max(0.0, (box.height - side) / 2);
    cairo_save(c);
    cairo_rectangle(c, box.x, box.y, box.width, box.height);
    cairo_clip(c);
    cairo_set_line_width(c, 1);
    cairo_set_source_rgb(c, 0.55, 0.55, 0.55);
    cairo_move_to(c, x + 2.5, y + 2.5);
    cairo_line_to(c, x + side - 2.5, y + 2.5);
    cairo_line_to(c, x + side - 2.5, y + side * 0.55);
    cairo_line_to(c, x + side * 0.55, y + side - 2.5);
    cairo_line_to(c, x + 2.5, y + side - 2.5);
    cairo_close_path(c);
    cairo_stroke(c);
    cairo_set_source_rgb(c, 0.35, 0.65, 0.35);
    cairo_move_to(c, x + 3, y + side - 3);
    cairo_line_to(c, x + 6.5, y + side * 0.5);
    cairo_line_to(c, x + side * 0.55, y + side - 3);
    cairo_close_path(c);
    cairo_fill(c);
    cairo_restore(c);
    auto* f = reinterpret_cast<PageFont*>(font);
    if (text.empty() || !f) return;
    const litehtml::position line(box.x + int(side), box.bottom() - baseline - f->ascent, box.width - int(side),
                                  f->height);
    draw_text(hdc, text.c_str(), font, color, line);
  }

  void beginFaded(litehtml::uint_ptr hdc) override {
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    if (!c) return;
    cairo_save(c);
    cairo_push_group(c);
  }
  void endFaded(litehtml::uint_ptr hdc, double opacity) override {
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    if (!c) return;
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, opacity);
    cairo_restore(c);
  }

  PangoLayout* layoutFor(const char* text, const PageFont& f) const {
    PangoLayout* l = pango_layout_new(pango);
    pango_layout_set_font_description(l, f.description);
    pango_layout_set_text(l, text, -1);
    if (f.latinFace && g_utf8_validate(text, -1, nullptr)) {
      PangoAttrList* attrs = nullptr;
      for (const char* p = text; *p; p = g_utf8_next_char(p)) {
        if (!latinPunctuation(g_utf8_get_char(p))) continue;
        if (!attrs) attrs = pango_attr_list_new();
        PangoAttribute* face = pango_attr_family_new(f.latinFace);
        face->start_index = guint(p - text);
        face->end_index = guint(g_utf8_next_char(p) - text);
        pango_attr_list_insert(attrs, face);
      }
      if (attrs) {
        pango_layout_set_attributes(l, attrs);
        pango_attr_list_unref(attrs);
      }
    }
    return l;
  }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    auto* f = new PageFont;
    f->description = pango_font_description_new();
    const std::string faces = pageFamilies(faceName, pango, chinesePage);
    pango_font_description_set_family(f->description, faces.c_str());
    f->latinFace = latinFaceFor(faces);
    pango_font_description_set_weight(f->description, weight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(f->description,
                                     italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(f->description, std::clamp(size, 1, 2000) * double(PANGO_SCALE));
    f->decoration = decoration;
    f->widths = &measuredWords(f->description);
    // A browser sets a line's normal height by the first face of the family: on a Chinese page the
    // generic sans-serif and serif faces are CJK faces, the monospace one stays a Latin face, as does
    // a monospace family the page names (code is mostly Latin).
    auto [ascent, descent] = ascentAndDescent(
        pango, f->description, monospaceFaces(faces, pango) ? pango_language_from_string("en") : metricsLanguage);
    f->ascent = ascent;
    f->height = ascent + descent;
    if (fm) {
      fm->ascent = f->ascent;
      fm->descent = descent;
      fm->height = f->height;
      fm->x_height = std::max(1, int(std::lround(f->ascent * 0.55)));
      fm->draw_spaces = decoration != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(f);
  }

  // Words and blanks as the engine places them: a line may break only between words. Latin text
  // breaks at its blanks and after hyphens inside words; other text where pango's line breaking
  // for Chinese allows, so that a
  // closing mark ("。", "，", "）") stays with the character before it and an opening one with the
  // character after it.
  void split_text(const char* text, const std::function<void(const char*)>& on_word,
                  const std::function<void(const char*)>& on_space) override {
    if (!text) return;
    const std::string_view all(text);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    // A run of spaces is one blank to the engine (one element, not one a space): collapsed it is
    // one space, kept (pre) it measures as the run. Tabs and line ends stay single: the engine
    // expands a tab and breaks a kept line at a line end.
    std::string word, gap;
    // A word longer than kLongestWord bytes (no page's text has such words; measuring one takes
    // memory in proportion to it) is given in pieces of at most that many, where a line may break.
    auto endWord = [&] {
      for (size_t from = 0; from < word.size();) {
        size_t to = std::min(word.size(), from + kLongestWord);
        while (to < word.size() && to > from + 1 && (static_cast<unsigned char>(word[to]) & 0xC0) == 0x80) --to;
        if (from == 0 && to == word.size()) {
          on_word(word.c_str());
          break;
        }
        on_word(word.substr(from, to - from).c_str());
        from = to;
      }
      word.clear();
    };
    auto endGap = [&] {
      if (!gap.empty()) on_space(gap.c_str());
      gap.clear();
    };
    auto space = [&](char c) {
      endWord();
      if (c == ' ') {
        gap += c;
        return;
      }
      endGap();
      const char s[2] = {c, 0};
      on_space(s);
    };
    // A line may also break after a hyphen between a word and a letter ("well-|known").
    auto breaksAfterHyphen = [&](size_t i) {
      return all[i] == '-' && i > 0 && std::isalnum(static_cast<unsigned char>(all[i - 1])) && i + 1 < all.size() &&
             std::isalpha(static_cast<unsigned char>(all[i + 1]));
    };
    if (breaksAtSpaceOnly(all) || !g_utf8_validate(text, gssize(all.size()), nullptr)) {
      for (size_t i = 0; i < all.size(); ++i) {
        const char c = all[i];
        if (blank(c)) {
          space(c);
          continue;
        }
        endGap();
        word += c;
        if (breaksAfterHyphen(i)) endWord();
      }
    } else {
      const glong count = g_utf8_strlen(text, gssize(all.size()));
      std::vector<PangoLogAttr> attrs(size_t(count) + 1);
      pango_get_log_attrs(text, int(all.size()), -1, pango_language_from_string("zh-cn"), attrs.data(),
                          int(attrs.size()));
      const char* p = text;
      for (glong i = 0; i < count; ++i) {
        const char* next = g_utf8_next_char(p);
        if (next - p == 1 && blank(*p)) {
          space(*p);
        } else {
          endGap();
          // Between two Latin characters the line breaks as in Latin text, as a browser breaks
          // them: not after the slashes of "Tandy/Herc/CGA" or an address, which pango allows.
          const size_t at = size_t(p - text);
          const bool latinPair = at > 0 && static_cast<unsigned char>(all[at - 1]) < 0x80 &&
                                 static_cast<unsigned char>(*p) < 0x80 && !blank(all[at - 1]);
          if (attrs[size_t(i)].is_line_break && (!latinPair || breaksAfterHyphen(at - 1))) endWord();
          word.append(p, next);
        }
        p = next;
      }
    }
    endWord();
    endGap();
  }

  void delete_font(litehtml::uint_ptr h) override {
    auto* f = reinterpret_cast<PageFont*>(h);
    if (!f) return;
    pango_font_description_free(f->description);
    delete f;
  }

  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr h) override {
    auto* f = reinterpret_cast<PageFont*>(h);
    if (!f || !text) return 0;
    std::string_view word(text);
    // Long words are kept apart, a few of them (a page that repeats one repeats it many times).
    thread_local std::unordered_map<std::string, int> longWords;
    std::string key;
    if (word.size() > 64) {
      key.assign(reinterpret_cast<const char*>(&f->widths), sizeof f->widths);
      key += word;
      if (auto it = longWords.find(key); it != longWords.end()) return it->second;
    } else if (auto it = f->widths->find(std::string(word)); it != f->widths->end()) {
      return it->second;
    }
    PangoLayout* l = layoutFor(text, *f);
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    g_object_unref(l);
    int width = int(std::lround(logical.width / double(PANGO_SCALE)));
    if (word.size() > 64) {
      if (longWords.size() >= 64) longWords.clear();
      longWords.emplace(std::move(key), width);
      return width;
    }
    if (f->widths->size() >= 50000) f->widths->clear();
    f->widths->emplace(word, width);
    return width;
  }

  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr h, litehtml::web_color color,
                 const litehtml::position& pos) override {
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    auto* f = reinterpret_cast<PageFont*>(h);
    if (!c || !f || !text) return;
    const Clipped clipped(c, clips);
    PangoLayout* l = layoutFor(text, *f);
    PangoLayoutIter* it = pango_layout_get_iter(l);
    double baseline = pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
    pango_layout_iter_free(it);
    cairo_save(c);
    setColor(c, color);
    double top = pos.y + f->ascent - baseline;
    cairo_move_to(c, pos.x, top);
    pango_cairo_show_layout(c, l);
    double lineY = -1;
    if (f->decoration & litehtml::font_decoration_underline) lineY = pos.y + f->ascent + 1.5;
    if (f->decoration & litehtml::font_decoration_linethrough) lineY = pos.y + f->ascent * 0.65;
    if (f->decoration & litehtml::font_decoration_overline) lineY = pos.y + 0.5;
    if (lineY >= 0) {
      cairo_set_line_width(c, 1);
      cairo_move_to(c, pos.x, lineY);
      cairo_line_to(c, pos.x + pos.width, lineY);
      cairo_stroke(c);
    }
    cairo_restore(c);
    g_object_unref(l);
  }

  int pt_to_px(int pt) const override { return int(std::lround(pt * 96.0 / 72.0)); }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    if (!c || marker.marker_type == litehtml::list_style_type_none) return;
    const Clipped clipped(c, clips);
    cairo_save(c);
    // The path is not part of the saved state: without a new one the arc would start with a line
    // from where the text drawn before it ended.
    cairo_new_path(c);
    setColor(c, marker.color);
    const auto& p = marker.pos;
    double cx = p.x + p.width / 2.0, cy = p.y + p.height / 2.0, r = std::max(1.0, p.width / 2.0 - 1);
    if (marker.marker_type == litehtml::list_style_type_square) {
      cairo_rectangle(c, p.x, p.y, p.width, p.height);
      cairo_fill(c);
    } else {
      cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
      if (marker.marker_type == litehtml::list_style_type_circle) {
        cairo_set_line_width(c, 1);
        cairo_stroke(c);
      } else {
        cairo_fill(c);
      }
    }
    cairo_restore(c);
  }

  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* base, bool) override {
    std::string url = resolve(src, base);
    if (url.empty() || images.count(url) || svgs.count(url)) return;
    images[url] = nullptr;
    imageOrder.push_back(url);
  }

  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* base, litehtml::size& sz) override {
    if (auto svg = svgs.find(resolve(src, base)); svg != svgs.end() && svg->second) {
      sz.width = int(std::lround(svg->second->size().width));
      sz.height = int(std::lround(svg->second->size().height));
      return;
    }
    auto it = images.find(resolve(src, base));
    if (it == images.end() || !it->second) {
      sz.width = sz.height = 0;
      return;
    }
    Size s = it->second->size();
    sz.width = int(std::lround(s.width));
    sz.height = int(std::lround(s.height));
  }

  // The picture at the address given and not failed: an SVG picture, or an image (nullptr: none).
  std::pair<std::shared_ptr<SVGPicture>, ImagePtr> pictureAt(const std::string& url) const {
    if (failedImages.count(url)) return {};
    if (auto svg = svgs.find(url); svg != svgs.end() && svg->second) return {svg->second, nullptr};
    if (auto image = images.find(url); image != images.end() && image->second) return {nullptr, image->second};
    return {};
  }

  // The raster size of a picture drawn `width` × `height` pixels: at most the picture's budget of
  // pixels, and what is left of the page's (an image never past its own pixels).
  std::pair<int, int> rasterSize(double width, double height, const Image* image) const {
    width = std::clamp(width, 1.0, 1e6);
    height = std::clamp(height, 1.0, 1e6);
    if (image) {
      const Size own = {image->size().width * image->scale(), image->size().height * image->scale()};
      if (own.width >= 1 && own.height >= 1 && (width > own.width || height > own.height)) {
        const double fit = std::min(own.width / width, own.height / height);
        width *= fit;
        height *= fit;
      }
    }
    const double left = double(std::max<int64_t>(pageRasterBudget - rasterPixels, 16 * 16));
    const double most = std::max(1.0, std::min(double(pictureRasterBudget), left));
    if (width * height > most) {
      const double fit = std::sqrt(most / (width * height));
      width *= fit;
      height *= fit;
    }
    return {std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height)))};
  }

  // The raster of the picture drawn `drawnWidth` × `drawnHeight` pixels, made now when there is none.
  Raster& rasterOf(const std::shared_ptr<SVGPicture>& svg, const ImagePtr& image, double drawnWidth,
                   double drawnHeight) {
    const int w = int(std::lround(std::clamp(drawnWidth, 1.0, 1e6))),
              h = int(std::lround(std::clamp(drawnHeight, 1.0, 1e6)));
    auto& slot = rasters[{svg ? static_cast<const void*>(svg.get()) : image.get(), w, h}];
    if (slot) {
      slot->used = true;
      return *slot;
    }
    const auto [width, height] = rasterSize(w, h, image.get());
    slot = std::make_unique<Raster>();
    slot->picture = svg ? std::shared_ptr<const void>(svg) : std::shared_ptr<const void>(image);
    slot->width = width;
    slot->height = height;
    if (svg) {
      slot->surface = svg->rasterize(width, height);
    } else if (image) {
      slot->surface = scaledSurface(*image, width, height);
    }
    if (slot->surface) rasterPixels += int64_t(width) * height;
    return *slot;
  }

  // The image as a surface of `width` × `height` pixels.
  static cairo_surface_t* scaledSurface(const Image& image, int width, int height) {
    cairo_surface_t* own = createSurface(uprightBGRA(image));
    if (!own) return nullptr;
    const int w = cairo_image_surface_get_width(own), h = cairo_image_surface_get_height(own);
    if (w == width && h == height) return own;
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* c = cairo_create(scaled);
    cairo_scale(c, width / double(std::max(1, w)), height / double(std::max(1, h)));
    cairo_set_source_surface(c, own, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
    cairo_paint(c);
    const bool ok = cairo_status(c) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(c);
    cairo_surface_destroy(own);
    if (ok) return scaled;
    cairo_surface_destroy(scaled);
    return nullptr;
  }

  // Paints the picture into the box from its raster at the box's size on the canvas.
  void drawPicture(cairo_t* c, const std::shared_ptr<SVGPicture>& svg, const ImagePtr& image,
                   const litehtml::position& box) {
    if (box.width <= 0 || box.height <= 0 || (!svg && !image)) return;
    double w = box.width, h = box.height;
    cairo_user_to_device_distance(c, &w, &h);
    const Raster& raster = rasterOf(svg, image, std::fabs(w), std::fabs(h));
    if (!raster.surface) return;
    cairo_save(c);
    cairo_rectangle(c, box.x, box.y, box.width, box.height);
    cairo_clip(c);
    cairo_translate(c, box.x, box.y);
    cairo_scale(c, box.width / double(raster.width), box.height / double(raster.height));
    cairo_set_source_surface(c, raster.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
    cairo_paint(c);
    cairo_restore(c);
  }

  // Rasterises the pictures the page draws at the sizes it draws them at `scale` pixels a point,
  // and forgets the rasters it no longer draws. Returns the addresses of pictures that cannot be
  // drawn (now counted as failed).
  std::vector<std::string> preparePictures(litehtml::document& doc, double scale) {
    rasterScale = scale;
    recorded.clear();
    recording = true;
    doc.draw(0, 0, 0, nullptr);
    recording = false;
    for (auto& [key, raster] : rasters) raster->used = false;
    std::vector<std::string> failed;
    for (const auto& [url, size] : recorded) {
      const auto [svg, image] = pictureAt(url);
      if (!svg && !image) continue;
      if (!rasterOf(svg, image, size.width * scale, size.height * scale).surface && svg) failed.push_back(url);
    }
    recorded.clear();
    for (auto it = rasters.begin(); it != rasters.end();) {
      if (it->second->used) {
        ++it;
        continue;
      }
      if (it->second->surface) rasterPixels -= int64_t(it->second->width) * it->second->height;
      it = rasters.erase(it);
    }
    // The address of each picture that cannot be drawn counts as failed.
    std::vector<std::string> addresses;
    for (const auto& url : failed) {
      if (failedImages.insert(url).second) addresses.push_back(url);
    }
    return addresses;
  }

  // Each inner shadow: the box's colour everywhere but where the box, moved by the shadow's offset
  // and made smaller by its spread, lies; its blur fades that edge over the blur's length (in a few
  // steps, each a part of the colour).
  void drawInsetShadows(litehtml::uint_ptr hdc, const litehtml::position& box, const litehtml::border_radiuses& radii,
                        const char* value, int fontSize) override {
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    if (!c || !value || box.width <= 0 || box.height <= 0) return;
    // Lengths in px, em, rem or pt (a browser's 16 pixels to the root's em).
    const auto length = [fontSize](const std::string& token) {
      char* unit = nullptr;
      const double n = std::strtod(token.c_str(), &unit);
      const std::string u = unit ? unit : "";
      const double scale = u == "em" ? fontSize : u == "rem" ? 16 : u == "pt" ? 4.0 / 3 : 1;
      return int(std::lround(std::clamp(n * scale, -1000.0, 1000.0)));
    };
    const std::string_view all(value);
    std::vector<std::string_view> shadows;
    for (size_t from = 0, open = 0, i = 0; i <= all.size(); ++i) {
      if (i < all.size() && all[i] == '(') ++open;
      if (i < all.size() && all[i] == ')' && open > 0) --open;
      if (i == all.size() || (all[i] == ',' && open == 0)) {
        shadows.push_back(all.substr(from, i - from));
        from = i + 1;
      }
    }
    const Clipped clipped(c, clips);
    cairo_save(c);
    roundedRect(c, box, radii);
    cairo_clip(c);
    for (const auto shadow : shadows) {
      bool inset = false;
      std::vector<int> lengths;
      std::string colour = "black";
      for (size_t i = 0; i < shadow.size();) {
        if (std::isspace(static_cast<unsigned char>(shadow[i]))) {
          ++i;
          continue;
        }
        size_t end = i;
        for (int open = 0; end < shadow.size() && (open > 0 || !std::isspace(static_cast<unsigned char>(shadow[end])));
             ++end) {
          if (shadow[end] == '(') ++open;
          if (shadow[end] == ')') --open;
        }
        const std::string token(shadow.substr(i, end - i));
        i = end;
        if (strcasecmp(token.c_str(), "inset") == 0) {
          inset = true;
        } else if (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '.') {
          if (lengths.size() < 4) lengths.push_back(length(token));
        } else {
          colour = token;
        }
      }
      if (!inset || lengths.size() < 2) continue;
      const int blur = lengths.size() > 2 ? std::clamp(lengths[2], 0, 200) : 0;
      const int spread = lengths.size() > 3 ? std::clamp(lengths[3], -200, 200) : 0;
      const litehtml::web_color color = litehtml::web_color::from_string(colour.c_str(), this);
      const int steps = std::clamp(blur, 1, 8);
      for (int step = 0; step < steps; ++step) {
        // From half the blur outside the edge of the hole to half the blur inside it.
        const double grow = blur / 2.0 - blur * (step + 0.5) / steps - spread;
        const double width = box.width + 2 * grow, height = box.height + 2 * grow;
        cairo_new_path(c);
        cairo_rectangle(c, box.x - 1, box.y - 1, box.width + 2, box.height + 2);
        if (width > 0 && height > 0)
          roundedRect(c, box.x + lengths[0] - grow, box.y + lengths[1] - grow, width, height, radii);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(c, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                              color.alpha / 255.0 / steps);
        cairo_fill(c);
      }
    }
    cairo_restore(c);
  }

  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    if (recording) {
      if (!bg.image.empty() && bg.image_size.width > 0 && bg.image_size.height > 0)
        recorded.emplace_back(resolve(bg.image.c_str(), bg.baseurl.c_str()), bg.image_size);
      return;
    }
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    if (!c) return;
    const Clipped clipped(c, clips);
    cairo_save(c);
    // The root's background covers the whole canvas, as a browser's does.
    if (!bg.is_root) {
      roundedRect(c, nearClip(c, bg.border_box), bg.border_radius);
      cairo_clip(c);
      const auto clipBox = nearClip(c, bg.clip_box);
      cairo_rectangle(c, clipBox.x, clipBox.y, clipBox.width, clipBox.height);
      cairo_clip(c);
    }
    if (bg.color.alpha) {
      setColor(c, bg.color);
      cairo_paint(c);
    }
    if (!bg.image.empty()) {
      const std::string url = resolve(bg.image.c_str(), bg.baseurl.c_str());
      const auto [svg, image] = pictureAt(url);
      const bool given = svg || image;
      auto drawPicture = [&, svg = svg, image = image](cairo_t* c, const Image*, const litehtml::position& box) {
        this->drawPicture(c, svg, image, box);
      };
      if (given && bg.image_size.width > 0 && bg.image_size.height > 0) {
        litehtml::position box(bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height);
        bool repeatX =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
        bool repeatY =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
        if (!repeatX && !repeatY) {
          drawPicture(c, nullptr, box);
        } else {
          // Tiles over the clip box, at most a bounded number of them.
          int x0 = repeatX ? bg.clip_box.x - ((bg.clip_box.x - box.x) % box.width + box.width) % box.width : box.x;
          int y0 = repeatY ? bg.clip_box.y - ((bg.clip_box.y - box.y) % box.height + box.height) % box.height : box.y;
          int tiles = 0;
          for (int y = y0; y < bg.clip_box.bottom() && tiles < 4096; y += repeatY ? box.height : bg.clip_box.height + 1)
            for (int x = x0; x < bg.clip_box.right() && tiles < 4096;
                 x += repeatX ? box.width : bg.clip_box.width + 1) {
              drawPicture(c, nullptr, litehtml::position(x, y, box.width, box.height));
              ++tiles;
            }
        }
      }
    }
    cairo_restore(c);
  }

  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
    auto* c = reinterpret_cast<cairo_t*>(hdc);
    if (!c) return;
    const Clipped clipped(c, clips);
    auto side = [&](const litehtml::border& s, bool topOrLeft, double x0, double y0, double x1, double y1) {
      if (s.width <= 0 || s.style == litehtml::border_style_none || s.style == litehtml::border_style_hidden) return;
      cairo_save(c);
      setColor(c, shadedBorderColor(s, topOrLeft));
      cairo_set_line_width(c, s.width);
      if (s.style == litehtml::border_style_dashed || s.style == litehtml::border_style_dotted) {
        double dash = s.style == litehtml::border_style_dotted ? s.width : 3.0 * s.width;
        cairo_set_dash(c, &dash, 1, 0);
      }
      cairo_move_to(c, x0, y0);
      cairo_line_to(c, x1, y1);
      cairo_stroke(c);
      cairo_restore(c);
    };
    // Sides far outside the canvas are left out, long ones cut near it.
    const auto near = nearClip(c, p);
    double l = near.left(), t = near.top(), r = near.right(), bt = near.bottom();
    if (near.width <= 0 || near.height <= 0) return;
    if (t == p.top()) side(b.top, true, l, t + b.top.width / 2.0, r, t + b.top.width / 2.0);
    if (bt == p.bottom()) side(b.bottom, false, l, bt - b.bottom.width / 2.0, r, bt - b.bottom.width / 2.0);
    if (l == p.left()) side(b.left, true, l + b.left.width / 2.0, t, l + b.left.width / 2.0, bt);
    if (r == p.right()) side(b.right, false, r - b.right.width / 2.0, t, r - b.right.width / 2.0, bt);
  }

  void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* base) override {
    if (base && *base) baseURL = urlResolve(baseURL, base);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    if (url) clicked = resolve(url, nullptr);
  }
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (auto& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (tt == litehtml::text_transform_lowercase)
      for (auto& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  }
  // Style sheets of other addresses come from those the page was given; the rest are named.
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override {
    // The engine gives an @import's address with the quotes round it.
    std::string reference = url;
    while (!reference.empty() && std::isspace(static_cast<unsigned char>(reference.back()))) reference.pop_back();
    if (reference.size() >= 2 && (reference.front() == '\'' || reference.front() == '"') &&
        reference.back() == reference.front())
      reference = reference.substr(1, reference.size() - 2);
    const std::string address = resolve(reference.c_str(), baseurl.c_str());
    if (address.empty()) return;
    baseurl = address;
    if (sheets) {
      if (auto it = sheets->find(address); it != sheets->end()) {
        // A sheet that imports itself, directly or round a loop, is read once on the way.
        if (std::find(importing.begin(), importing.end(), address) != importing.end() || importing.size() >= 64) return;
        importing.push_back(address);
        text = names ? styleSheetForPage(it->second, *names, scale) : it->second;
        return;
      }
    }
    if (std::find(missingSheets.begin(), missingSheets.end(), address) == missingSheets.end())
      missingSheets.push_back(address);
  }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    clips.push_back(overflowClip(pos));
  }
  void del_clip() override {
    if (!clips.empty()) clips.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, clientWidth, 667);
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& doc) override {
    return pageElement(tag, doc);
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = clientWidth;
    media.height = media.device_height = 667;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "CN";
  }
};

// The default styles with the rules for elements the page has none of left out, read once for
// each such cut (pages of a site use the same elements); the engine only reads them afterwards,
// from any thread.
std::shared_ptr<litehtml::context> defaultContext(const PageNames& names) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<litehtml::context>> contexts;
  const std::string styles = styleSheetForPage(kDefaultStyles, names);
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = contexts.find(styles); it != contexts.end()) return it->second;
  if (contexts.size() >= 64) contexts.clear();
  auto context = std::make_shared<litehtml::context>();
  context->load_master_stylesheet(styles.c_str());
  contexts.emplace(styles, context);
  return context;
}

namespace {

// The document's own parts that building it from a tree of elements sets, as its reading of markup
// does: reached through the one way C++ leaves to name a class's private members (an explicit
// instantiation of a template with the member as its argument).
template <class T>
using DocumentMember = T litehtml::document::*;
template <class Part, typename Part::type member>
struct Reach {
  friend typename Part::type partOf(Part) { return member; }
};
#define LQ_DOCUMENT_PART(Name, Type, member) \
  struct Name {                              \
    using type = DocumentMember<Type>;       \
    friend type partOf(Name);                \
  };                                         \
  template struct Reach<Name, &litehtml::document::member>
LQ_DOCUMENT_PART(DocumentRoot, litehtml::element::ptr, m_root);
LQ_DOCUMENT_PART(DocumentSheets, litehtml::css_text::vector, m_css);
LQ_DOCUMENT_PART(DocumentStyles, litehtml::css, m_styles);
LQ_DOCUMENT_PART(DocumentMedia, litehtml::media_features, m_media);
LQ_DOCUMENT_PART(DocumentMediaLists, litehtml::media_query_list::vector, m_media_lists);
LQ_DOCUMENT_PART(DocumentUpdateMedia, bool(const litehtml::media_features&), update_media_lists);
LQ_DOCUMENT_PART(DocumentFixTables, void(), fix_tables_layout);
#undef LQ_DOCUMENT_PART

// The engine's document of the page's tree, made as the engine makes it of the same page's markup:
// the elements (each text as the engine splits it: a blank a character, a script's text and a
// style sheet whole, other texts through the container; under elements of ours each run of blanks
// one), then the default styles, the
// elements' attributes, the page's sheets, its styles, the boxes tables lack, and the elements' own start.
litehtml::document::ptr documentOfTree(const std::vector<PageNode>& tree, litehtml::document_container* container,
                                       litehtml::context* context) {
  auto doc = std::make_shared<litehtml::document>(container, context);
  litehtml::element::ptr root;
  std::vector<litehtml::element::ptr> open;
  std::vector<bool> ours;  // whether each element open is one of ours
  int scripts = 0;         // scripts and style elements open
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  for (const auto& node : tree) {
    if (node.kind == PageNode::kStart) {
      auto el = doc->create_element(node.value.c_str(), node.attributes);
      if (!el) return nullptr;
      if (!open.empty())
        open.back()->appendChild(el);
      else if (!root)
        root = el;
      open.push_back(el);
      ours.push_back(isPageElement(*el));
      if (node.value == "script" || node.value == "style") ++scripts;
      continue;
    }
    if (node.kind == PageNode::kEnd) {
      if (open.empty()) continue;
      if (const std::string_view name = open.back()->get_tagName(); name == "script" || name == "style") --scripts;
      open.pop_back();
      ours.pop_back();
      continue;
    }
    if (open.empty()) continue;
    auto& parent = open.back();
    const bool own = ours.back();
    const std::string& text = node.value;
    if (std::all_of(text.begin(), text.end(), isBlank)) {
      if (own && text.size() > 1) {
        parent->appendChild(pageBlanks(text, true, doc));
        continue;
      }
      for (char c : text) {
        const char blank[2] = {c, 0};
        parent->appendChild(pageWord(blank, true, doc));
      }
    } else if (scripts > 0) {
      parent->appendChild(pageWord(text.c_str(), false, doc));
    } else {
      // The blanks between two words, under an element of ours one run.
      std::string blanks;
      size_t pieces = 0;
      auto endBlanks = [&] {
        if (pieces == 1) parent->appendChild(pageWord(blanks.c_str(), true, doc));
        if (pieces > 1) parent->appendChild(pageBlanks(blanks, false, doc));
        blanks.clear();
        pieces = 0;
      };
      container->split_text(
          text.c_str(),
          [&](const char* word) {
            endBlanks();
            parent->appendChild(pageWord(word, false, doc));
          },
          [&](const char* blank) {
            if (!own) {
              parent->appendChild(pageWord(blank, true, doc));
              return;
            }
            blanks += blank;
            ++pieces;
          });
      endBlanks();
    }
  }
  if (!root) return doc;
  auto& d = *doc;
  d.*partOf(DocumentRoot()) = root;
  auto& media = d.*partOf(DocumentMedia());
  container->get_media_features(media);
  root->apply_stylesheet(context->master_css());
  root->parse_attributes();
  auto& styles = d.*partOf(DocumentStyles());
  for (const auto& sheet : d.*partOf(DocumentSheets())) {
    litehtml::media_query_list::ptr list;
    if (!sheet.media.empty()) list = litehtml::media_query_list::create_from_string(sheet.media, doc);
    styles.parse_stylesheet(sheet.text.c_str(), sheet.baseurl.c_str(), doc, list);
  }
  styles.sort_selectors();
  if (!(d.*partOf(DocumentMediaLists())).empty()) (d.*partOf(DocumentUpdateMedia()))(media);
  root->apply_stylesheet(styles);
  root->parse_styles();
  (d.*partOf(DocumentFixTables()))();
  root->init();
  return doc;
}

std::atomic<bool> gDirectTrees{true};

}  // namespace

void setDirectPageTrees(bool on) {
  gDirectTrees = on;
}

struct WebDocument::Impl {
  PageContainer container;
  std::string pageURL;
  WebPageBudget budget;
  double scale = 2;
  bool truncated = false;
  // The parser's page, kept until the page is styled with every sheet it names.
  std::optional<PageMarkup> markup;
  std::vector<std::weak_ptr<litehtml::element>> centredRows;  // flex rows of a height whose items are centred
  std::shared_ptr<litehtml::context> context;                 // outlives the document
  litehtml::document::ptr document;
  std::string title;
  double width = 0;
  double height = 0;
  double laidOutAt = 375;  // the width asked of the last layout

  // The addresses of the sheets the page (and the sheets given, through their imports) names that
  // are not given, in the page's order.
  std::vector<std::string> sheetsLacking(const StyleSheets* sheets) const;
  // Styles the page from its tree with the sheets (the page builds its engine's document); false
  // with the error for a page refused.
  bool build(const StyleSheets* sheets, const std::atomic<bool>* cancelled, Error* error);
};

namespace {

bool wasCancelled(const std::atomic<bool>* cancelled, Error* error) {
  if (!cancelled || !cancelled->load()) return false;
  if (error) *error = Error{kURLErrorDomain, url_error::kCancelled, "cancelled"};
  return true;
}

// An address as a link or an @import gives it: without the blanks round it and the quotes.
std::string trimmedAddress(std::string_view address) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!address.empty() && blank(address.front())) address.remove_prefix(1);
  while (!address.empty() && blank(address.back())) address.remove_suffix(1);
  if (address.size() >= 2 && (address.front() == '\'' || address.front() == '"') && address.back() == address.front())
    address = address.substr(1, address.size() - 2);
  return std::string(address);
}

}  // namespace

WebDocument::WebDocument() : impl_(std::make_unique<Impl>()) {}
WebDocument::~WebDocument() {
  // The document's fonts are freed through the container, which must outlive it.
  if (impl_) impl_->document.reset();
}

std::unique_ptr<WebDocument> WebDocument::parse(const std::string& html, const std::string& baseURL, Error* error,
                                                const std::string& textEncodingName, const StyleSheets* sheets,
                                                const WebPageOptions& options) {
  std::unique_ptr<WebDocument> doc(new WebDocument);
  auto& d = *doc->impl_;
  d.pageURL = baseURL;
  d.budget = options.budget;
  d.container.pictureRasterBudget = options.budget.pictureRasterPixels;
  d.container.pageRasterBudget = options.budget.pageRasterPixels;
  d.scale = options.scale;
  // The engine takes the parser's tree (or, where its reading of the markup would build another,
  // reads the tree written back): nested no deeper than the limit, cut at the budget, and
  // without the repairs the parser made (which it would make again at a cost).
  PageMarkupOptions markupOptions;
  markupOptions.depthLimit = limits::kPageDepth;
  markupOptions.nodeBudget = options.budget.nodes;
  markupOptions.elementCost = limits::kPageElementCost;
  markupOptions.tree = gDirectTrees;
  markupOptions.attributeBudget = options.budget.attributes;
  markupOptions.elementAttributes = options.budget.elementAttributes;
  markupOptions.scale = options.scale;
  d.markup = pageMarkup(pageText(html, textEncodingName), markupOptions);
  d.truncated = d.markup->truncated;
  if (wasCancelled(options.cancelled, error)) return nullptr;
  // A page that waits for its sheets is styled once they are fetched (`restyle`).
  if (options.waitsForSheets) {
    d.container.missingSheets = d.sheetsLacking(sheets);
    if (!d.container.missingSheets.empty()) return doc;
  }
  if (!d.build(sheets, options.cancelled, error)) return nullptr;
  return doc;
}

bool WebDocument::restyle(const StyleSheets& sheets, Error* error, bool waitForMore,
                          const std::atomic<bool>* cancelled) {
  auto& d = *impl_;
  if (!d.markup) return true;  // styled for good
  if (waitForMore) {
    d.container.missingSheets = d.sheetsLacking(&sheets);
    if (!d.container.missingSheets.empty()) return true;
  }
  return d.build(&sheets, cancelled, error);
}

bool WebDocument::styled() const {
  return impl_->document != nullptr;
}

std::vector<std::string> WebDocument::Impl::sheetsLacking(const StyleSheets* sheets) const {
  const auto& refs = markup->sheetReferences;
  std::vector<std::string> order, lacking;
  std::set<std::string> seen;
  // A sheet, then the sheets it imports (resolved against its own address), as the engine reads them.
  std::function<void(const std::string&, int)> wanted = [&](const std::string& address, int depth) {
    if (address.empty() || depth > 8 || !seen.insert(address).second) return;
    order.push_back(address);
    const auto it = sheets ? sheets->find(address) : StyleSheets::const_iterator();
    if (!sheets || it == sheets->end()) return;
    for (const auto& imported : styleSheetImports(styleSheetForPage(it->second, markup->names, scale)))
      wanted(urlResolve(address, trimmedAddress(imported)), depth + 1);
  };
  // The links in the page's order, each against the base address as it stands there; then the
  // style elements' imports, against the base the page ends with.
  std::string base = pageURL;
  for (const auto& ref : refs) {
    if (ref.kind == PageSheetReference::kBase) base = urlResolve(base, ref.value);
    if (ref.kind == PageSheetReference::kLink) wanted(urlResolve(base, trimmedAddress(ref.value)), 0);
  }
  for (const auto& ref : refs)
    if (ref.kind == PageSheetReference::kStyle)
      for (const auto& imported : styleSheetImports(ref.value)) wanted(urlResolve(base, trimmedAddress(imported)), 0);
  for (const auto& address : order)
    if (!sheets || !sheets->count(address)) lacking.push_back(address);
  return lacking;
}

bool WebDocument::Impl::build(const StyleSheets* sheets, const std::atomic<bool>* cancelled, Error* error) {
  auto& d = *this;
  auto& markup = *d.markup;
  // What an earlier styling of the page found goes with it.
  d.document.reset();
  d.centredRows.clear();
  d.container.reset(d.pageURL);
  d.container.sheets = sheets;
  // The inline pictures are read once the page's styles are known (their text takes the font of
  // the element each stands in); until then the engine knows their addresses as theirs.
  auto inlineAddress = [](size_t i) { return std::string(kInlineSVGScheme) + std::to_string(i); };
  for (size_t i = 0; i < markup.svgs.size(); ++i) d.container.svgs[inlineAddress(i)] = nullptr;
  const auto chinese = [](const PageNode& node) {
    return hasCJKText(node.value) || std::any_of(node.attributes.begin(), node.attributes.end(), [](const auto& a) {
             return hasCJKText(a.first) || hasCJKText(a.second);
           });
  };
  if (markup.direct ? std::any_of(markup.tree.begin(), markup.tree.end(), chinese) : hasCJKText(markup.html)) {
    d.container.metricsLanguage = pango_language_from_string("zh-cn");
    d.container.chinesePage = true;
  }
  d.context = defaultContext(markup.names);
  d.container.names = &markup.names;
  d.container.scale = d.scale;
  litehtml::document::ptr document;
  {
    MatchingBudget matching(d.budget.matchingSteps, cancelled);
    document = markup.direct ? documentOfTree(markup.tree, &d.container, d.context.get())
                             : litehtml::document::createFromUTF8(markup.html.c_str(), &d.container, d.context.get());
    if (wasCancelled(cancelled, error)) return false;
    if (matching.spent()) {
      if (error)
        *error = Error{kURLErrorDomain, url_error::kCannotParseResponse,
                       "the page's style sheets take more than " + std::to_string(d.budget.matchingSteps) +
                           " steps to match its elements"};
      return false;
    }
  }
  d.container.sheets = nullptr;
  d.container.names = nullptr;
  if (!document) {
    if (error) *error = Error{kURLErrorDomain, url_error::kCannotParseResponse, "the page cannot be read"};
    return false;
  }
  if (document->root() && fittedDepth(document->root(), limits::kPageFittedDepth) > limits::kPageFittedDepth) {
    if (error)
      *error =
          Error{kURLErrorDomain, url_error::kCannotParseResponse,
                "the page nests its tables and inline blocks deeper than " + std::to_string(limits::kPageFittedDepth)};
    return false;
  }
  if (document->root()) {
    LayoutWork work;
    addLayoutWork(document->root(), 1, 0, 0, work);
    if (work.steps > kLayoutSteps + kLayoutStepsPerElement * double(work.elements)) {
      if (error)
        *error = Error{kURLErrorDomain, url_error::kCannotParseResponse,
                       "the page nests its boxes too deep inside its tables and inline blocks to be laid out"};
      return false;
    }
  }
  if (wasCancelled(cancelled, error)) return false;
  if (document->root()) {
    {
      const RestylePass pass;
      sizeMonospaceText(document->root(), kRootSize, false, false, 0);
    }
    layOutFlexBoxes(document->root(), 0, 0, d.centredRows);
    int glued = 20000;
    GluedBox::Styles gluedStyles;
    glueWordsAcrossElements(document->root(), 0, 0, glued, gluedStyles);
    dropEmptyLinesBeforeBlocks(document->root(), 0);
  }
  if (!markup.svgs.empty()) {
    // Pages repeat their inline pictures (a manual's diagrams): each different one is read once
    // for each text style it is drawn in.
    std::map<std::pair<std::string_view, std::string>, std::shared_ptr<SVGPicture>> read;
    auto picture = [&](size_t i, std::string style) {
      auto [it, added] = read.try_emplace({markup.svgs[i], std::move(style)});
      if (added) it->second = SVGPicture::fromData(markup.svgs[i], it->first.second);
      return it->second;
    };
    if (document->root())
      forEachInlinePicture(document->root(), 0, [&](const litehtml::element::ptr& el, size_t i) {
        if (i < markup.svgs.size())
          d.container.svgs[inlineAddress(i)] =
              picture(i, inheritedTextStyle(el, d.container.pango, d.container.chinesePage));
      });
    for (size_t i = 0; i < markup.svgs.size(); ++i)
      if (auto& svg = d.container.svgs[inlineAddress(i)]; !svg) svg = picture(i, "");
  }
  d.title = collapsed(d.container.title);
  d.document = std::move(document);
  // The tree is kept while the page still lacks sheets it could be styled with again.
  if (d.container.missingSheets.empty()) d.markup.reset();
  return true;
}

const std::string& WebDocument::title() const {
  return impl_->title;
}
bool WebDocument::truncated() const {
  return impl_->truncated;
}
const std::string& WebDocument::baseURL() const {
  return impl_->container.baseURL;
}

void WebDocument::moveToThisThread() {
  impl_->container.pango = threadPangoContext();
}

const std::vector<std::string>& WebDocument::missingStyleSheets() const {
  return impl_->container.missingSheets;
}

std::vector<std::string> WebDocument::imageURLs() const {
  return impl_->container.imageOrder;
}

bool WebDocument::setImage(const std::string& url, ImagePtr image) {
  auto it = impl_->container.images.find(url);
  if (it == impl_->container.images.end()) return false;
  if (image)
    impl_->container.failedImages.erase(url);
  else
    impl_->container.failedImages.insert(url);
  it->second = std::move(image);
  return true;
}

bool WebDocument::setImageData(const std::string& url, const std::string& bytes, const std::string& mimeType) {
  auto& c = impl_->container;
  auto it = c.images.find(url);
  if (it == c.images.end()) return false;
  if (mimeType == "image/svg+xml" || SVGPicture::looksLikeSVG(bytes)) {
    if (auto svg = SVGPicture::fromData(bytes)) {
      c.images.erase(it);
      c.failedImages.erase(url);
      c.svgs[url] = std::move(svg);
      return true;
    }
  }
  it->second = Image::imageWithData(bytes);
  if (it->second)
    c.failedImages.erase(url);
  else
    c.failedImages.insert(url);
  return true;
}

double WebDocument::layout(double width) {
  auto& d = *impl_;
  if (!d.document) return 0;
  // Laid out, the page is styled for good.
  d.markup.reset();
  int w = std::max(1, int(std::lround(width)));
  d.laidOutAt = width;
  d.container.clientWidth = w;
  {
    // Media lists that change restyle the page.
    MatchingBudget matching(d.budget.matchingSteps);
    d.document->media_changed();
  }
  PageLayout layout;
  // The styles stay as they are while the page is laid out: the inherited properties the engine
  // looks up (a list item's marker picture through all its ancestors) are kept as a pass keeps them.
  const RestylePass pass;
  d.document->render(w);
  centreFlexRows(d.centredRows);
  d.width = std::max(0, d.document->width());
  d.height = std::max(0, d.document->height());
  if (auto root = d.document->root()) {
    d.height = std::max(0.0, d.height - joinSiblingMargins(root, 0));
    measureDrawnExtents(*root);
  }
  return d.height;
}

void WebDocument::preparePictures(double scale) {
  auto& d = *impl_;
  if (!d.document || !std::isfinite(scale) || scale <= 0) return;
  // Pictures that cannot be drawn change their boxes: the page is laid out again, and its pictures
  // found again (a picture fails at most once).
  for (int round = 0; round < 4; ++round) {
    if (d.container.preparePictures(*d.document, std::min(scale, 8.0)).empty()) return;
    layout(d.laidOutAt);
  }
}

size_t WebDocument::pictureRasters() const {
  return impl_->container.rasters.size();
}
int64_t WebDocument::pictureRasterPixels() const {
  return impl_->container.rasterPixels;
}

double WebDocument::width() const {
  return impl_->width;
}
double WebDocument::height() const {
  return impl_->height;
}

void WebDocument::draw(GraphicsContext& context, const Rect& clip) const {
  auto& d = *impl_;
  if (!d.document) return;
  auto& cx = context.impl();
  litehtml::position lclip(int(std::floor(clip.x())), int(std::floor(clip.y())), int(std::ceil(clip.width())) + 1,
                           int(std::ceil(clip.height())) + 1);
  cx.composite([&](cairo_t* c) {
    cairo_save(c);
    cairo_rectangle(c, clip.x(), clip.y(), clip.width(), clip.height());
    cairo_clip(c);
    d.document->draw(reinterpret_cast<litehtml::uint_ptr>(c), 0, 0, &lclip);
    cairo_restore(c);
  });
}

namespace {

std::optional<Rect> findText(const litehtml::element::ptr& el, const std::string& text, int depth) {
  if (!el || !el->is_visible() || depth > limits::kPageDepth + 8) return std::nullopt;
  for (size_t i = 0; i < el->get_children_count(); ++i)
    if (auto r = findText(el->get_child(int(i)), text, depth + 1)) return r;
  litehtml::tstring own;
  el->get_text(own);
  if (collapsed(own) != text) return std::nullopt;
  auto p = el->get_placement();
  if (p.width <= 0 || p.height <= 0) return std::nullopt;
  return Rect{double(p.x), double(p.y), double(p.width), double(p.height)};
}

}  // namespace

std::optional<Rect> WebDocument::rectOfText(const std::string& text) const {
  if (text.empty() || !impl_->document) return std::nullopt;
  return findText(impl_->document->root(), collapsed(text), 0);
}

std::optional<std::string> WebDocument::linkAt(Point p) {
  auto& d = *impl_;
  if (!d.document) return std::nullopt;
  d.container.clicked.reset();
  litehtml::position::vector boxes;
  int x = int(std::floor(p.x)), y = int(std::floor(p.y));
  // Elements whose pseudo-classes change are restyled, each time within the page's budget.
  {
    MatchingBudget matching(d.budget.matchingSteps);
    d.document->on_lbutton_down(x, y, x, y, boxes);
  }
  {
    MatchingBudget matching(d.budget.matchingSteps);
    d.document->on_lbutton_up(x, y, x, y, boxes);
  }
  {
    MatchingBudget matching(d.budget.matchingSteps);
    d.document->on_mouse_leave(boxes);
  }
  return d.container.clicked;
}

double textXHeightPerEm() {
  static const double ratio = [] {
    // The ink height of an "x" of the sans-serif face at a size of 1000 pixels, on the thread's
    // font map (a map of its own would be freed under the font sorting pango still runs for it).
    PangoContext* pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoLayout* l = pango_layout_new(pango);
    PangoFontDescription* description = pango_font_description_from_string("sans-serif");
    pango_font_description_set_absolute_size(description, 1000.0 * PANGO_SCALE);
    pango_layout_set_font_description(l, description);
    pango_layout_set_text(l, "x", 1);
    PangoRectangle ink{};
    pango_layout_get_pixel_extents(l, &ink, nullptr);
    pango_font_description_free(description);
    g_object_unref(l);
    g_object_unref(pango);
    const double measured = ink.height / 1000.0;
    return measured >= 0.3 && measured <= 0.8 ? measured : 0.5;
  }();
  return ratio;
}

}  // namespace kit
