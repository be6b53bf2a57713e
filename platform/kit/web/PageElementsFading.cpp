// How the elements of ours whose opacity is below 1 are drawn: each with all it holds as one
// picture, laid on the page at its opacity; one of opacity 0 is not drawn.
#include <litehtml/litehtml.h>

#include <algorithm>

#include "kit/web/PageBoxes.h"
#include "kit/web/PageStyled.h"

namespace kit::elements {
namespace {

litehtml::position unite(const litehtml::position& a, const litehtml::position& b) {
  const int left = std::min(a.left(), b.left()), top = std::min(a.top(), b.top());
  return litehtml::position(left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top);
}

}  // namespace

// The engine draws a box in one pass of the stacking context round it and what it holds in the
// others (blocks, floats, inlines, at every depth): a faded element draws its box and the passes of
// all it holds itself, as a stacking context of its own, into one group laid on the page at its
// opacity, and the passes round it pass over what it holds (see fadedElsewhere).
template <class Base>
void Styled<Base>::draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) {
  if (opacity_ >= 1 || fading_) return Base::draw(hdc, x, y, clip);
  if (opacity_ <= 0) return;
  auto doc = this->get_document();
  auto* pictures = doc ? dynamic_cast<PagePictures*>(doc->container()) : nullptr;
  if (!pictures) return Base::draw(hdc, x, y, clip);
  // The group is as large as the canvas it is drawn on, unless the element's drawing is known to
  // stay within a box: an inline element's within its boxes on its lines (and a glyph's overhang
  // round them), an element without children within its own.
  litehtml::position within;
  bool bounded = false;
  if (this->m_display == litehtml::display_inline) {
    litehtml::position::vector boxes;
    this->get_inline_boxes(boxes);
    const int overhang = std::max(8, this->get_font_size());
    for (const auto& box : boxes) {
      litehtml::position b(box.x + x - overhang, box.y + y - overhang, box.width + 2 * overhang,
                           box.height + 2 * overhang);
      within = bounded ? unite(within, b) : b;
      bounded = true;
    }
  } else if (this->m_children.empty()) {
    within = this->m_pos;
    within.x += x;
    within.y += y;
    within += this->m_padding;
    within += this->m_borders;
    within = litehtml::position(within.x - 2, within.y - 2, within.width + 4, within.height + 4);
    bounded = true;
  }
  fading_ = true;
  pictures->beginFaded(hdc, bounded ? &within : nullptr);
  Base::draw(hdc, x, y, clip);
  this->draw_stacking_context(hdc, x, y, clip, this->is_positioned());
  pictures->endFaded(hdc, opacity_);
  fading_ = false;
}

template <class Base>
void Styled<Base>::draw_stacking_context(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,
                                         bool with_positioned) {
  if (opacity_ < 1 && !fading_) return;  // drawn with its box
  Base::draw_stacking_context(hdc, x, y, clip, with_positioned);
}

// Whether a pass of the stacking context round a faded element is left out there, the element
// having drawn what it holds with its box. The positioned boxes inside it, which that context
// places and draws in passes of their own, are drawn faded alike, in a group of their own.
template <class Base>
bool Styled<Base>::fadedElsewhere(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,
                                  litehtml::draw_flag flag, int zindex) {
  if (opacity_ >= 1 || fading_) return false;
  if (flag != litehtml::draw_positioned || opacity_ <= 0 || !this->positionedInside) return true;
  auto doc = this->get_document();
  auto* pictures = doc ? dynamic_cast<PagePictures*>(doc->container()) : nullptr;
  if (!pictures) return false;
  fading_ = true;
  pictures->beginFaded(hdc);
  this->draw_children(hdc, x, y, clip, flag, zindex);
  pictures->endFaded(hdc, opacity_);
  fading_ = false;
  return true;
}

// The members above, for each kind of ours.
#define KIT_STYLED_FADING(Base)                                                                                    \
  template void Styled<Base>::draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip);          \
  template void Styled<Base>::draw_stacking_context(litehtml::uint_ptr hdc, int x, int y,                          \
                                                    const litehtml::position* clip, bool with_positioned);         \
  template bool Styled<Base>::fadedElsewhere(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, \
                                             litehtml::draw_flag flag, int zindex);
KIT_STYLED_KINDS(KIT_STYLED_FADING)
#undef KIT_STYLED_FADING

}  // namespace kit::elements
