/*
 * Turns the distance between the first two tracked touches into a scale and its rate of change.
 * The span at the second touch-down is the baseline, and a move divides the current span by it,
 * then takes the state from Possible to Began and on to Changed. Falling below two touches ends an
 * active pinch. Each handler calls the base class first, because the code after it reads the
 * updated touch list.
 */
#include "kit/views/PinchGestureRecognizer.h"

#include <cmath>

namespace kit {

using State = GestureRecognizerState;

double PinchGestureRecognizer::span() const {
  if (trackedTouches().size() < 2) return 0;
  Point a = trackedTouches()[0]->windowLocation(), b = trackedTouches()[1]->windowLocation();
  return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double s) {
  // Later moves continue from the given scale.
  double now = span();
  // Picks the baseline that makes the current span read as s: with 200 between the fingers and s =
  // 2 it becomes 100, so a later span of 300 gives 3. With fewer than two fingers, or s not
  // positive, the old baseline stays.
  if (now > 0 && s > 0) startSpan_ = now / s;
  base_ = 1;
  scale_ = s;
}

void PinchGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesBegan(touches, event);
  if (trackedTouches().size() == 2 && state() == State::Possible) {
    startSpan_ = span();
    lastTime_ = event.timestamp();
  }
}

void PinchGestureRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  if (trackedTouches().size() < 2 || startSpan_ <= 0) return;
  double s = base_ * span() / startSpan_;
  double dt = event.timestamp() - lastTime_;
  // Events with the same timestamp keep the previous velocity, which avoids dividing by zero.
  if (dt > 0) velocity_ = (s - scale_) / dt;
  lastTime_ = event.timestamp();
  scale_ = s;
  if (state() == State::Possible) {
    // The threshold is a distance and not a ratio: from a span of 100 the pinch begins above 104
    // or below 96.
    if (std::fabs(span() - startSpan_) > 4) setState(State::Began);
  } else if (isActive()) {
    setState(State::Changed);
  }
}

void PinchGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesEnded(touches, event);
  if (trackedTouches().size() < 2 && isActive()) setState(State::Ended);
}

void PinchGestureRecognizer::reset() {
  GestureRecognizer::reset();
  scale_ = 1, base_ = 1, velocity_ = 0, startSpan_ = 0;
}

}  // namespace kit
