/*
 * Recognises a swipe by comparing the current touch location with the one at the first touch-down.
 * A move ends the gesture as soon as the distance and direction fit; otherwise the lift decides
 * between Ended and Failed. Too many fingers fail it at once.
 */
#include "kit/views/SwipeGestureRecognizer.h"

#include <cmath>

namespace kit {

using State = GestureRecognizerState;

void SwipeGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event) {
  // Must be read before the base call adds the new touches, so that later fingers do not move the
  // starting point.
  bool first = trackedTouches().empty();
  GestureRecognizer::touchesBegan(touches, event);
  if (first) start_ = locationInView(nullptr);
  if (trackedTouches().size() > static_cast<size_t>(fingers_)) setState(State::Failed);
}

bool SwipeGestureRecognizer::travelled() const {
  Point p = locationInView(nullptr);
  double dx = p.x - start_.x, dy = p.y - start_.y;
  // The longer axis decides and a tie counts as horizontal: (60, 40) is a swipe to the right, (45,
  // 60) one downwards, and (40, 30) is too short.
  bool horizontal = std::fabs(dx) >= std::fabs(dy);
  if (horizontal && std::fabs(dx) >= kMinimumDistance)
    return direction_ & (dx > 0 ? SwipeDirectionRight : SwipeDirectionLeft);
  if (!horizontal && std::fabs(dy) >= kMinimumDistance)
    return direction_ & (dy > 0 ? SwipeDirectionDown : SwipeDirectionUp);
  return false;
}

void SwipeGestureRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  if (state() == State::Possible && trackedTouches().size() == static_cast<size_t>(fingers_) && travelled())
    setState(State::Ended);
}

void SwipeGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  // Evaluated before the base call, which takes the lifted touches out of the tracked list.
  bool was = trackedTouches().size() == static_cast<size_t>(fingers_) && travelled();
  GestureRecognizer::touchesEnded(touches, event);
  if (state() != State::Possible) return;
  setState(was ? State::Ended : State::Failed);
}

}  // namespace kit
