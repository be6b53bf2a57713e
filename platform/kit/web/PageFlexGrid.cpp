// Flexible boxes and grids, which the engine lacks, laid out as blocks, inline blocks and tables.
#include "kit/web/PageTree.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "kit/core/Limits.h"

namespace kit {
namespace {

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
  boundTableGrids(el);
  el->init();
}

}  // namespace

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
  // Most elements declare no display of either kind, found without reading the value further.
  const char* display = el->get_style_property("display", false, nullptr);
  const bool either = display && (strcasestr(display, "flex") || strcasestr(display, "grid"));
  if (either && declares(*el, "display", {"grid", "inline-grid"})) layOutGrid(el, fitted);
  const bool flex = either && declares(*el, "display", {"flex", "inline-flex"});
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
  const auto shown = el->get_display();
  const int own = shown == litehtml::display_table || shown == litehtml::display_inline_table ||
                          shown == litehtml::display_inline_block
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
    const auto& child = ChildrenAccess::of(*el)[i];
    if (!child) continue;
    if (!flex) {
      layOutFlexBoxes(child, fitted + own, depth + 1, centred);
      continue;
    }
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

}  // namespace kit
