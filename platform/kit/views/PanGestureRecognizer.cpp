#include "kit/views/PanGestureRecognizer.h"

#include <cmath>

#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit {

using State = GestureRecognizerState;

Point PanGestureRecognizer::vectorInView(Point v, const View* view) const {
  if (!view) return v;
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
  bool first = trackedTouches().empty();
  GestureRecognizer::touchesBegan(touches, event);
  if (first) {
    start_ = last_ = locationInView(nullptr);
    lastTime_ = event.timestamp();
    velocity_ = {};
    if (!acceptsStart(start_)) setState(State::Failed);
  } else {
    // Another finger: keep the translation continuous across the centroid's jump.
    Point c = locationInView(nullptr);
    start_ = {start_.x + c.x - last_.x, start_.y + c.y - last_.y};
    last_ = c;
  }
  if (trackedTouches().size() > static_cast<size_t>(maxTouches_) && state() == State::Possible) setState(State::Failed);
}

void PanGestureRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  Point p = locationInView(nullptr);
  double dt = event.timestamp() - lastTime_;
  if (dt > 0) velocity_ = {(p.x - last_.x) / dt, (p.y - last_.y) / dt};
  last_ = p;
  lastTime_ = event.timestamp();
  if (state() == State::Possible) {
    if (trackedTouches().size() < static_cast<size_t>(minTouches_)) return;
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kHysteresis) setState(State::Began);
  } else if (isActive()) {
    setState(State::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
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
  return ((edges_ & RectEdgeLeft) && p.x <= b.minX() + kEdgeWidth) ||
         ((edges_ & RectEdgeRight) && p.x >= b.maxX() - kEdgeWidth) ||
         ((edges_ & RectEdgeTop) && p.y <= b.minY() + kEdgeWidth) ||
         ((edges_ & RectEdgeBottom) && p.y >= b.maxY() - kEdgeWidth);
}

}  // namespace kit
