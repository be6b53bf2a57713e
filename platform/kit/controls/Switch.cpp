/*
 * Draws an on/off switch at one fixed size and flips it on a tap. A touch that ends inside an
 * enabled switch runs setOn and then sends value changed, whereas setOn called from code only
 * requests a redraw.
 */
#include "kit/controls/Switch.h"

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/views/Touch.h"

namespace kit {

void Switch::initWithFrame(const Rect& frame) {
  setFrame(frame);
}

// Only the origin of the given frame is kept; the size is kSize whatever the caller asks for.
void Switch::setFrame(const Rect& frame) {
  Control::setFrame({frame.origin, kSize});
}

void Switch::setOn(bool on, bool) {
  if (on_ == on) return;
  on_ = on;
  setNeedsDisplay();
}

void Switch::drawRect(const Rect&) {
  auto* gc = GraphicsContext::current();
  if (!gc) return;
  const Rect track = bounds();
  const double radius = track.size.height / 2;
  gc->setFillColor(on_ ? onTintColor_.value_or(Color::hex(0x4CD964)) : Color::hex(0xE5E5EA));
  gc->fillPath(Path::roundedRect(track, radius));
  const double inset = 2;
  const double side = track.size.height - 2 * inset;
  // On a 51 × 31 track the thumb is 27 wide, so x is 22 when on and 2 when off.
  const double x = on_ ? track.size.width - inset - side : inset;
  gc->setFillColor(thumbTintColor_.value_or(Color::whiteColor()));
  gc->fillEllipse(Rect{x, inset, side, side});
}

void Switch::touchesEnded(const TouchList& touches, const Event* event) {
  auto keep = self<Switch>();
  bool inside = !touches.empty() && pointInside(touches.front()->locationInView(this), event);
  if (inside && isEnabled()) {
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEventValueChanged);
  }
  Control::touchesEnded(touches, event);
}

}  // namespace kit
