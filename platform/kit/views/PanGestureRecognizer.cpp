/*
 * Tracks a drag in window coordinates as a start point, a last point and recent samples.
 * Translation is the last point minus the start, so finger changes and setTranslation work by
 * moving the start; velocity comes from the samples. Both are converted to a view's space only
 * when asked for.
 */
#include "kit/views/PanGestureRecognizer.h"

#include <cmath>

#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit {

using State = GestureRecognizerState;

Point PanGestureRecognizer::vectorInView(Point v, const View* view) const {
  if (!view) return v;
  // Subtracting the converted origin leaves scale and rotation but cancels the view's offset: in a
  // view scaled by 2, (10, 0) becomes (5, 0) wherever the view lies.
  Point a = view->convertPointFrom({0, 0}, nullptr), b = view->convertPointFrom(v, nullptr);
  return {b.x - a.x, b.y - a.y};
}

Point PanGestureRecognizer::translationInView(const View* view) const {
  return vectorInView({last_.x - start_.x, last_.y - start_.y}, view);
}

void PanGestureRecognizer::setTranslation(Point t, const View* view) {
  Point w = t;
  if (view) {
    Point a = view->convertPoint({0, 0}, nullptr), b = view->convertPoint(t, nullptr);
    w = {b.x - a.x, b.y - a.y};
  }
  start_ = {last_.x - w.x, last_.y - w.y};
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
  return vectorInView(velocity_, view);
}

void PanGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event) {
  // Asked before the base class adds the new touches.
  bool first = trackedTouches().empty();
  GestureRecognizer::touchesBegan(touches, event);
  if (first) {
    start_ = last_ = locationInView(nullptr);
    velocity_ = {};
    samples_.assign(1, {event.timestamp(), last_});
    if (!acceptsStart(start_)) setState(State::Failed);
  } else {
    // Another finger: keep the translation continuous across the centroid's jump.
    Point c = locationInView(nullptr);
    // With start 0, last 30 and a centroid jumping to 80, the start becomes 50 and the translation
    // stays 30.
    start_ = {start_.x + c.x - last_.x, start_.y + c.y - last_.y};
    last_ = c;
  }
  if (trackedTouches().size() > static_cast<size_t>(maxTouches_) && state() == State::Possible) setState(State::Failed);
}

void PanGestureRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  Point p = locationInView(nullptr);
  addSample(event.timestamp(), p);
  last_ = p;
  if (state() == State::Possible) {
    if (trackedTouches().size() < static_cast<size_t>(minTouches_)) return;
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kHysteresis) setState(State::Began);
  } else if (isActive()) {
    setState(State::Changed);
  }
}

void PanGestureRecognizer::addSample(double time, Point at) {
  if (!samples_.empty() && at == samples_.back().at) {
    // No movement: only the time the fingers have been still counts, once it reaches the window.
    if (time - samples_.back().time >= kVelocityWindow) velocity_ = {};
    // No sample is added, so stillness is measured from the last real move.
    return;
  }
  samples_.push_back({time, at});
  if (samples_.size() < 2) return;
  // Kept: the samples of the window and the one before it.
  while (samples_.size() > 2 && samples_[1].time <= time - kVelocityWindow) samples_.erase(samples_.begin());
  // From the oldest sample within the window, else from the move before.
  const Sample* from = &samples_[samples_.size() - 2];
  // At time 0.18, samples at 0.05, 0.12 and 0.18 measure from 0.12; moving 6 points since then
  // gives 100 points per second.
  for (const Sample& s : samples_)
    if (&s != &samples_.back() && s.time >= time - kVelocityWindow) {
      from = &s;
      break;
    }
  const double dt = time - from->time;
  // Two samples with the same time keep the previous velocity, avoiding a division by zero.
  if (dt > 0) velocity_ = {(at.x - from->at.x) / dt, (at.y - from->at.y) / dt};
}

void PanGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  // When the last fingers lift, their resting point is sampled again: a lift 0.25 seconds after
  // the last move clears the velocity, one after 0.05 keeps it.
  if (trackedTouches().size() <= touches.size()) addSample(event.timestamp(), last_);
  GestureRecognizer::touchesEnded(touches, event);
  if (!trackedTouches().empty()) {
    Point c = locationInView(nullptr);
    start_ = {start_.x + c.x - last_.x, start_.y + c.y - last_.y};
    last_ = c;
    return;
  }
  if (isActive()) setState(State::Ended);
}

void PanGestureRecognizer::reset() {
  // The velocity stays readable after the gesture ended; a new touch clears it.
  GestureRecognizer::reset();
}

bool ScreenEdgePanGestureRecognizer::acceptsStart(Point p) const {
  auto v = view();
  auto w = v ? v->window() : nullptr;
  Rect b = w ? w->bounds() : Rect{};
  // One matching edge is enough: for the right edge of a 400 point wide window, x must be at least
  // 380. With no edges chosen every start is refused, and touchesBegan fails the gesture.
  return ((edges_ & RectEdgeLeft) && p.x <= b.minX() + kEdgeWidth) ||
         ((edges_ & RectEdgeRight) && p.x >= b.maxX() - kEdgeWidth) ||
         ((edges_ & RectEdgeTop) && p.y <= b.minY() + kEdgeWidth) ||
         ((edges_ & RectEdgeBottom) && p.y >= b.maxY() - kEdgeWidth);
}

}  // namespace kit
