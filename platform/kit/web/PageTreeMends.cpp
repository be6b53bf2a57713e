// The page's vertical margins, its empty lines before blocks and its monospace text's sizes,
// mended where the engine does other than a browser.
#include "kit/web/PageTree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "kit/core/Limits.h"
#include "kit/web/PageElements.h"

namespace kit {
namespace {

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

}  // namespace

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

namespace {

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
  for (const auto& child : ChildrenAccess::of(*el))
    if (child && !showsNothing(child, depth + 1)) return false;
  return true;
}

}  // namespace

// Inline elements that show nothing before a box's first block ("<div><a id="…"></a><h2>") make
// the engine open a line there, which a browser leaves out (a line of only blanks and empty
// inline elements has no height and holds no margins apart), so that the block's top margin no
// longer joins its box's: the elements are taken out of the tree, in every box.
void dropEmptyLinesBeforeBlocks(const litehtml::element::ptr& el, int depth) {
  if (depth > limits::kPageDepth + 8) return;
  // The children are read in place (the engine's get_child copies each one's pointer).
  const auto& children = ChildrenAccess::of(*el);
  const size_t n = children.size();
  size_t first = 0;
  while (first < n && (!children[first] || showsNothing(children[first], 0))) ++first;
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
  for (const auto& child : ChildrenAccess::of(*el))
    if (child && child->get_children_count() > 0) dropEmptyLinesBeforeBlocks(child, depth + 1);
}

// Adds declarations to the element's own style attribute: the engine reads that again each time
// it styles the element, after the style sheets, so that they hold where a declaration added to
// its style alone would give way to the page's own. Its style says so at once too.
void addOwnStyle(litehtml::element& el, const std::string& declarations) {
  const char* own = el.get_attr("style");
  el.set_attr("style", ((own ? std::string(own) + ";" : std::string()) + declarations).c_str());
  el.add_style(declarations, "");
}

namespace {

// The absolute-size keywords, smallest first, with the sizes a browser gives them where the
// default size is 16 pixels, and in text of the monospace family alone (whose default is 13).
constexpr std::string_view kSizeKeywords[] = {"xx-small", "x-small", "small",    "medium",
                                              "large",    "x-large", "xx-large", "xxx-large"};
constexpr int kKeywordSizes[] = {9, 10, 13, 16, 18, 24, 32, 48};
constexpr int kMonospaceKeywordSizes[] = {9, 10, 12, 13, 16, 20, 26, 39};

}  // namespace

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

int monospaceFontSize(DefaultSize size, bool monospace, bool parentMonospace, int fontSize) {
  if (size.keyword >= 0) return (monospace ? kMonospaceKeywordSizes : kKeywordSizes)[size.keyword];
  if (size.follows && monospace != parentMonospace && fontSize > 0)
    return std::max(1, int(std::lround(fontSize * (monospace ? 13.0 / 16.0 : 16.0 / 13.0))));
  return 0;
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
  // The page's own elements were sized so as they were styled.
  DefaultSize size;
  bool monospace = false;
  if (!monospaceStyled(*el, size, monospace)) {
    size = declaredSize(el->get_style_property("font-size", false, nullptr), parentSize);
    monospace = monospaceOnly(el->get_style_property("font-family", false, nullptr), parentMonospace);
    const int wanted = monospaceFontSize(size, monospace, parentMonospace, el->get_font_size());
    if (wanted > 0 && wanted != el->get_font_size()) {
      addOwnStyle(*el, "font-size: " + std::to_string(wanted) + "px");
      el->parse_styles(true);
      restyle = true;
    }
  }
  // Styling a child changes what the child holds, not the element's children.
  for (const auto& child : ChildrenAccess::of(*el))
    if (child) sizeMonospaceText(child, size, monospace, restyle, depth + 1);
}

}  // namespace kit
