// How the elements of ours whose opacity is below 1 are drawn: each with all it holds as one
// picture, laid on the page at its opacity; one of opacity 0 is not drawn.
#include "kit/web/PageBoxes.h"
#include "kit/web/PageStyled.h"

namespace kit::elements {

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
  fading_ = true;
  pictures->beginFaded(hdc);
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
