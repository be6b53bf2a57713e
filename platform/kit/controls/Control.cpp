/*
 * Stores actions with the events they listen to and turns touch callbacks into calls to them. A
 * touch callback first updates the tracking, inside and highlight flags and sends its events last,
 * so an action reads the new state through the sender. The tracking and inside flags last from
 * touch down until the touch ends or is cancelled. Subclasses join in through the tracking hooks
 * and stateDidChange.
 */
#include "kit/controls/Control.h"

#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Touch.h"

namespace kit {

void Control::addTarget(const void* target, Action action, unsigned events) {
  if (!action || events == 0) return;
  // Registrations are not merged: adding the same target twice gives two calls per event.
  targets_.push_back({target, std::move(action), events});
}

void Control::addTarget(const void* target, std::function<void()> action, unsigned events) {
  if (!action) return;
  addTarget(target, Action([a = std::move(action)](Control&) { a(); }), events);
}

void Control::removeTarget(const void* target, unsigned events) {
  // Clears bits rather than dropping entries: a registration for 0x41 that loses 0x40 still
  // listens for 0x01. Entries left without events are then erased.
  for (auto& r : targets_)
    if (!target || r.target == target) r.events &= ~events;
  std::erase_if(targets_, [](const Registration& r) { return r.events == 0; });
}

unsigned Control::allControlEvents() const {
  unsigned all = 0;
  for (const auto& r : targets_) all |= r.events;
  return all;
}

size_t Control::targetCountForEvents(unsigned events) const {
  size_t n = 0;
  for (const auto& r : targets_)
    if (r.events & events) ++n;
  return n;
}

void Control::sendActionsForControlEvents(unsigned events) {
  // The loop runs over a copy, since an action may add or remove targets; one removed meanwhile is
  // still called in this round. The strong reference keeps the control alive if an action drops
  // its last owner.
  auto keep = weak_from_this().lock();
  auto regs = targets_;
  for (auto& r : regs)
    if (r.events & events) r.action(*this);
}

void Control::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Cleared directly, not through setHighlighted, so that disabling a pressed control calls
  // stateDidChange once for both changes.
  if (!e) highlighted_ = false;
  stateDidChange();
}

void Control::setSelected(bool s) {
  if (selected_ == s) return;
  selected_ = s;
  stateDidChange();
}

void Control::setHighlighted(bool h) {
  if (highlighted_ == h) return;
  highlighted_ = h;
  stateDidChange();
}

unsigned Control::state() const {
  unsigned s = ControlStateNormal;
  if (highlighted_) s |= ControlStateHighlighted;
  if (!enabled_) s |= ControlStateDisabled;
  if (selected_) s |= ControlStateSelected;
  return s;
}

std::shared_ptr<View> Control::hitTest(Point p, const Event* event) {
  if (!enabled_) return nullptr;
  return View::hitTest(p, event);
}

bool Control::allowsGestureRecognizerOfAncestor(const GestureRecognizer& recognizer) const {
  // A control keeps its own single taps from the recognisers of the views around it.
  auto tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
  if (tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1 &&
      targetCountForEvents(ControlEventTouchUpInside | ControlEventTouchDown) > 0)
    return false;
  return true;
}

bool Control::beginTrackingWithTouch(Touch&, const Event*) {
  return true;
}
bool Control::continueTrackingWithTouch(Touch&, const Event*) {
  return true;
}
void Control::endTrackingWithTouch(Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

void Control::touchesBegan(const TouchList& touches, const Event* event) {
  if (touches.empty() || !enabled_) return;
  auto keep = self<Control>();
  Touch& t = *touches.front();
  touchInside_ = true;
  tracking_ = beginTrackingWithTouch(t, event);
  setHighlighted(true);
  if (t.tapCount() > 1)
    sendActionsForControlEvents(ControlEventTouchDown | ControlEventTouchDownRepeat);
  else
    sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const TouchList& touches, const Event* event) {
  if (touches.empty() || !enabled_) return;
  auto keep = self<Control>();
  Touch& t = *touches.front();
  bool inside = pointInside(t.locationInView(this), event);
  if (tracking_) tracking_ = continueTrackingWithTouch(t, event);
  setHighlighted(inside);
  unsigned ev = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
  // Compared before touchInside_ is overwritten. Leaving the bounds sends 0x28, drag outside and
  // exit together, so a target registered for both is called once.
  if (inside != touchInside_) ev |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
  touchInside_ = inside;
  sendActionsForControlEvents(ev);
}

void Control::touchesEnded(const TouchList& touches, const Event* event) {
  // No enabled check here: a control disabled during the touch must still drop its tracking and
  // highlight. It then returns below without sending an event.
  if (touches.empty()) return;
  auto keep = self<Control>();
  Touch& t = *touches.front();
  bool inside = pointInside(t.locationInView(this), event);
  if (tracking_) endTrackingWithTouch(&t, event);
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  if (!enabled_) return;
  sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchList&, const Event* event) {
  auto keep = self<Control>();
  if (tracking_) cancelTrackingWithEvent(event);
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEventTouchCancel);
}

}  // namespace kit
