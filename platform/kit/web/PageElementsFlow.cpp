// How the boxes of ours take the room of a line and their width: the blanks that open no line, the
// boxes laid out at their min-width and the tab stops of kept blanks.
#include <litehtml/litehtml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "kit/web/PageStyled.h"

namespace kit::elements {

int tabStops(litehtml::element* p, litehtml::uint_ptr font, litehtml::document_container* container) {
  const char* size = p ? p->get_style_property("tab-size", true, nullptr) : nullptr;
  char* end = nullptr;
  const double n = size ? std::strtod(size, &end) : -1;
  if (!size || end == size || !std::isfinite(n) || n < 0) return container->text_width("        ", font);
  while (*end == ' ') ++end;
  constexpr double kWidest = 100000;
  if (*end == '\0') {
    if (n <= 64 && n == std::floor(n)) return container->text_width(std::string(size_t(n), ' ').c_str(), font);
    return int(std::lround(std::min(kWidest, n * container->text_width(" ", font))));
  }
  bool percent = false;
  const int length = p->get_document()->cvt_units(size, p->get_font_size(), &percent);
  return percent ? -1 : std::clamp(length, 0, int(kWidest));
}

// The engine lays a box's content out at the width the box has without its min-width and widens
// the box only afterwards (the text of a box at least 360 points wide in a column of 145 had lines
// 145 wide, below each other): a box that would be narrower than its min-width is laid out at it,
// as if its width were that (which its max-width does not narrow).
template <class Base>
int Styled<Base>::renderAtLeastMinWidth(int x, int y, int max_width, bool second_pass) {
  const auto& least = this->m_css_min_width;
  if (least.is_predefined() || least.val() <= 0 || this->m_display == litehtml::display_inline ||
      tablePart(this->m_display))
    return Base::render(x, y, max_width, second_pass);
  this->calc_outlines(max_width);
  const bool borderBox = this->m_box_sizing == litehtml::box_sizing_border_box;
  const int sides = this->m_padding.left + this->m_padding.right + this->m_borders.left + this->m_borders.right;
  const int atLeast = least.calc_percent(max_width) - (borderBox ? sides : 0);
  int width = this->m_css_width.is_predefined()
                  ? max_width - this->content_margins_left() - this->content_margins_right()
                  : this->calc_width(max_width) - (borderBox ? sides : 0);
  if (!this->m_css_max_width.is_predefined())
    width = std::min(width, this->get_document()->cvt_units(this->m_css_max_width, this->m_font_size, max_width) -
                                (borderBox ? sides : 0));
  if (width >= atLeast) return Base::render(x, y, max_width, second_pass);
  // Sized by its content while it is laid out, so that the percentages inside it are of that.
  const litehtml::css_length width0 = this->m_css_width, max0 = this->m_css_max_width;
  const auto sizing0 = this->m_box_sizing;
  this->m_css_width.set_value(float(atLeast), litehtml::css_units_px);
  this->m_css_max_width.predef(0);
  this->m_box_sizing = litehtml::box_sizing_content_box;
  const int wide = Base::render(x, y, max_width, second_pass);
  this->m_css_width = width0;
  this->m_css_max_width = max0;
  this->m_box_sizing = sizing0;
  return wide;
}

// A blank where blanks collapse that would start a line makes no line, as in a browser (the
// engine opened a line for it, which it then left empty: between two floats that fill the width,
// the line went below the first, and the second float with it).
template <class Base>
int Styled<Base>::place_element(const litehtml::element::ptr& el, int max_width) {
  if (el->is_white_space() && (this->m_boxes.empty() || this->m_boxes.back()->get_type() != litehtml::box_line ||
                               this->m_boxes.back()->is_empty())) {
    el->skip(true);
    return 0;
  }
  return Base::place_element(el, max_width);
}

// The members above, for each kind of ours.
#define KIT_STYLED_FLOW(Base)                                                                      \
  template int Styled<Base>::renderAtLeastMinWidth(int x, int y, int max_width, bool second_pass); \
  template int Styled<Base>::place_element(const litehtml::element::ptr& el, int max_width);
KIT_STYLED_KINDS(KIT_STYLED_FLOW)
#undef KIT_STYLED_FLOW

}  // namespace kit::elements
