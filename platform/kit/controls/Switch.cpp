#include "kit/controls/Switch.h"

#include "kit/views/Touch.h"

namespace kit {

void Switch::initWithFrame(const Rect& frame) {
  setFrame(frame);
}

void Switch::setFrame(const Rect& frame) {
  Control::setFrame({frame.origin, kSize});
}

void Switch::setOn(bool on, bool) {
  if (on_ == on) return;
  on_ = on;
  setNeedsDisplay();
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
