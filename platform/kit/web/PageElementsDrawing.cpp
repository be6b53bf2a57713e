// How the elements of ours are drawn: the shadows the engine leaves out, their children cut at
// the padding edge and only those whose drawing reaches the clip drawn.
#include "kit/web/PageElements.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/web/PageGradients.h"
#include "kit/web/PageStyled.h"

namespace kit {
namespace {

using elements::ChildSpans;
using elements::StyleSource;
using elements::styleSource;

// The content and padding boxes of the box of ours whose overflow is not shown and whose children
// the thread is starting to draw, until the engine asks to cut them (`pending`).
struct OverflowBox {
  litehtml::position content, padding;
  bool pending = false;
};
thread_local OverflowBox tOverflowBox;
thread_local uint64_t tElementsDrawn = 0;

// An element keeps its children's spans from this many children on.
constexpr size_t kSpannedChildren = 16;
// What a box draws beyond its borders (glyphs past their lines, list markers, italics), in points.
constexpr int kDrawnSlack = 64;

// Where the boxes of the element and its descendants reach, top and bottom, in its parent's
// coordinates (their drawing reaches kDrawnSlack further); the top below the bottom for an element
// that draws nothing.
std::pair<int, int> drawnExtent(litehtml::element& el, int depth) {
  if (el.get_display() == litehtml::display_inline_text) {  // a word or a blank: its own box
    const auto& p = el.get_position();
    return {p.y, p.y + p.height};
  }
  if (auto* ours = const_cast<StyleSource*>(styleSource(&el))) return ours->measureExtents(depth);
  const auto& p = el.get_position();
  // An inline element draws where the lines of its children are (see measureExtents).
  const bool boxless = el.get_display() == litehtml::display_inline && !el.is_replaced();
  int top = boxless ? INT_MAX : p.y - el.padding_top() - el.border_top(),
      bottom = boxless ? INT_MIN : p.y + p.height + el.padding_bottom() + el.border_bottom();
  if (depth <= limits::kPageDepth + 8)
    for (size_t i = 0, n = el.get_children_count(); i < n; ++i)
      if (auto child = el.get_child(int(i)); child && child->is_visible()) {
        auto [childTop, childBottom] = drawnExtent(*child, depth + 1);
        if (childTop > childBottom) continue;
        top = std::min(top, p.y + childTop);
        bottom = std::max(bottom, p.y + childBottom);
      }
  return {top, bottom};
}

// Makes the children's spans from their tops and bottoms (see ChildSpans).
void finishSpans(ChildSpans& spans, const std::vector<int>& bottoms) {
  auto& top = spans.top;
  for (size_t i = top.size(); i-- > 1;) top[i - 1] = std::min(top[i - 1], top[i]);
  spans.leaves = 1;
  while (spans.leaves < bottoms.size()) spans.leaves *= 2;
  spans.lowest.assign(2 * spans.leaves, INT_MIN);
  std::copy(bottoms.begin(), bottoms.end(), spans.lowest.begin() + std::ptrdiff_t(spans.leaves));
  for (size_t i = spans.leaves; i-- > 1;) spans.lowest[i] = std::max(spans.lowest[2 * i], spans.lowest[2 * i + 1]);
}

// Adds, in order, the children under the tree's node (the children from `from` to `to`) before
// `end` whose bottoms reach `reach`.
void childrenReaching(const ChildSpans& spans, size_t node, size_t from, size_t to, size_t end, int reach,
                      std::vector<size_t>& found) {
  if (from >= end || spans.lowest[node] < reach) return;
  if (to - from == 1) {
    found.push_back(from);
    return;
  }
  const size_t middle = (from + to) / 2;
  childrenReaching(spans, 2 * node, from, middle, end, reach, found);
  childrenReaching(spans, 2 * node + 1, middle, to, end, reach, found);
}

}  // namespace

namespace elements {

// The engine draws no shadows: inner ones are drawn over the background, inside the borders.
template <class Base>
void Styled<Base>::draw_background(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) {
  // A gradient is sized and placed by the background it is drawn for.
  auto& placement = gradientPlacementOnThread();
  const GradientPlacement around = placement;
  if (const auto* bg = this->get_background(); bg && isGradientAddress(bg->m_image))
    placement = {&bg->m_position, this->get_font_size(), this->get_document().get()};
  else
    placement = {};
  // The engine finds an inline element's boxes, line by line, through all it holds at each draw,
  // also when it has neither background nor border to paint in them: in a chain of inline elements
  // hundreds deep each would go through the rest of the page.
  const auto& b = this->m_css_borders;
  const auto painted = [](const litehtml::css_border& side) {
    return side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden &&
           side.width.val() != 0;
  };
  if (this->m_display != litehtml::display_inline || this->get_background() || painted(b.left) || painted(b.top) ||
      painted(b.right) || painted(b.bottom))
    Base::draw_background(hdc, x, y, clip);
  placement = around;
  const char* shadow = this->m_style.get_property("box-shadow");
  if (!shadow || !strcasestr(shadow, "inset")) return;
  auto doc = this->get_document();
  auto* shadows = doc ? dynamic_cast<PageShadows*>(doc->container()) : nullptr;
  if (!shadows) return;
  litehtml::position box = this->m_pos;
  box.x += x;
  box.y += y;
  box += this->m_padding;
  litehtml::position outer = box;
  outer += this->m_borders;
  auto radii = this->m_css_borders.radius.calc_percents(outer.width, outer.height);
  radii.top_left_x = std::max(0, radii.top_left_x - this->m_borders.left);
  radii.top_left_y = std::max(0, radii.top_left_y - this->m_borders.top);
  radii.top_right_x = std::max(0, radii.top_right_x - this->m_borders.right);
  radii.top_right_y = std::max(0, radii.top_right_y - this->m_borders.top);
  radii.bottom_right_x = std::max(0, radii.bottom_right_x - this->m_borders.right);
  radii.bottom_right_y = std::max(0, radii.bottom_right_y - this->m_borders.bottom);
  radii.bottom_left_x = std::max(0, radii.bottom_left_x - this->m_borders.left);
  radii.bottom_left_y = std::max(0, radii.bottom_left_y - this->m_borders.bottom);
  shadows->drawInsetShadows(hdc, box, radii, shadow, this->get_font_size());
}

// The engine cuts the children of a box whose overflow is not shown to its content box; they are
// cut at its padding edge (see overflowClip).
// Only the children whose drawing reaches the clip are drawn (see measureDrawnExtents).
template <class Base>
void Styled<Base>::draw_children(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,
                                 litehtml::draw_flag flag, int zindex) {
  if (fadedElsewhere(hdc, x, y, clip, flag, zindex)) return;
  ++tElementsDrawn;
  // Children of an element whose drawing misses the clip draw nothing there; the positioned ones
  // are drawn where their own boxes are.
  if (clip && drawn_ && flag != litehtml::draw_positioned && !this->is_positioned() &&
      (drawn_->first > drawn_->second || y + drawn_->second + kDrawnSlack < clip->top() ||
       y + drawn_->first - kDrawnSlack > clip->bottom()))
    return;
  if (clip && spans_ && this->m_display != litehtml::display_table &&
      this->m_display != litehtml::display_inline_table) {
    const int origin = y + this->m_pos.y;
    // The children that start above the clip's bottom and reach down to its top.
    const auto& top = spans_->top;
    const size_t end =
        size_t(std::upper_bound(top.begin(), top.end(), clip->bottom() - origin + kDrawnSlack) - top.begin());
    std::vector<size_t> found;
    childrenReaching(*spans_, 1, 0, spans_->leaves, end, clip->top() - origin - kDrawnSlack, found);
    litehtml::elements_vector shown;
    shown.reserve(found.size());
    for (const size_t i : found) shown.push_back(this->m_children[spans_->index[i]]);
    std::swap(this->m_children, shown);
    drawVisible(hdc, x, y, clip, flag, zindex);
    std::swap(this->m_children, shown);
    return;
  }
  drawVisible(hdc, x, y, clip, flag, zindex);
}

template <class Base>
void Styled<Base>::get_inline_boxes(litehtml::position::vector& boxes) {
  ++tElementsDrawn;
  Base::get_inline_boxes(boxes);
}

// Keeps where the children's drawing reaches, top to bottom, when there are many of them; returns
// where the element's own reaches, in its parent's coordinates.
template <class Base>
std::pair<int, int> Styled<Base>::measureExtents(int depth) {
  spans_.reset();
  drawn_.reset();
  const auto& p = this->m_pos;
  // An inline element that the lines do not place (one with inline children) has no box of its
  // own (the engine leaves it at its parent's origin): it draws where its children's lines are.
  const bool boxless = this->m_display == litehtml::display_inline && !this->m_box;
  int top = boxless ? INT_MAX : p.y - this->m_padding.top - this->m_borders.top;
  int bottom = boxless ? INT_MIN : p.y + p.height + this->m_padding.bottom + this->m_borders.bottom;
  if (depth > limits::kPageDepth + 8) return boxless ? std::pair{p.y, p.y + p.height} : std::pair{top, bottom};
  auto spans = std::make_unique<ChildSpans>();
  std::vector<int> bottoms;
  const bool spanned = this->m_children.size() >= kSpannedChildren;
  for (size_t i = 0; i < this->m_children.size(); ++i) {
    const auto& child = this->m_children[i];
    if (!child->is_visible()) continue;
    auto [childTop, childBottom] = drawnExtent(*child, depth + 1);
    if (childTop > childBottom) continue;  // it draws nothing
    top = std::min(top, p.y + childTop);
    bottom = std::max(bottom, p.y + childBottom);
    if (!spanned) continue;
    spans->index.push_back(i);
    spans->top.push_back(childTop);
    bottoms.push_back(childBottom);
  }
  if (spanned) {
    finishSpans(*spans, bottoms);
    spans_ = std::move(spans);
  }
  // A table's parts are drawn by the engine's own reckoning of the rows and cells.
  if (!tablePart(this->m_display)) drawn_ = std::pair{top, bottom};
  return {top, bottom};
}

template <class Base>
void Styled<Base>::drawVisible(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,
                               litehtml::draw_flag flag, int zindex) {
  if (this->m_overflow == litehtml::overflow_visible) return Base::draw_children(hdc, x, y, clip, flag, zindex);
  const OverflowBox outer = tOverflowBox;
  litehtml::position content = this->m_pos;
  content.x += x;
  content.y += y;
  litehtml::position padding = content;
  padding += this->m_padding;
  tOverflowBox = {content, padding, true};
  Base::draw_children(hdc, x, y, clip, flag, zindex);
  tOverflowBox = outer;
}

// The members above, for each kind of ours.
#define KIT_STYLED_DRAWING(Base)                                                                                     \
  template void Styled<Base>::draw_background(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip); \
  template void Styled<Base>::draw_children(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,    \
                                            litehtml::draw_flag flag, int zindex);                                   \
  template std::pair<int, int> Styled<Base>::measureExtents(int depth);                                              \
  template void Styled<Base>::get_inline_boxes(litehtml::position::vector& boxes);                                   \
  template void Styled<Base>::drawVisible(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,      \
                                          litehtml::draw_flag flag, int zindex);
KIT_STYLED_KINDS(KIT_STYLED_DRAWING)
#undef KIT_STYLED_DRAWING

}  // namespace elements

litehtml::position overflowClip(const litehtml::position& clip) {
  auto& box = tOverflowBox;
  if (!box.pending) return clip;
  box.pending = false;
  const auto& c = box.content;
  if (clip.x != c.x || clip.y != c.y || clip.width != c.width || clip.height != c.height) return clip;
  return box.padding;
}

void measureDrawnExtents(litehtml::element& root) {
  drawnExtent(root, 0);
}

uint64_t elementsDrawnOnThread() {
  return tElementsDrawn;
}

}  // namespace kit
