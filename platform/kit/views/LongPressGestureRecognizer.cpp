/*
 * Recognises a press with a timer on the main run loop: the right number of fingers arms it, its
 * firing begins the gesture, and moves and lifts then change or end it. At most one timer is
 * pending, and timer_ is 0 when none is.
 */
#include "kit/views/LongPressGestureRecognizer.h"

#include <cmath>

#include "kit/core/Guard.h"

namespace kit {

using State = GestureRecognizerState;

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
  if (timer_) RunLoop::main().cancel(timer_);
}

void LongPressGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesBegan(touches, event);
  if (state() != State::Possible) return;
  start_ = locationInView(nullptr);
  if (timer_) RunLoop::main().cancel(timer_), timer_ = 0;
  // With two fingers required, the first arms nothing, the second starts the timer and a third
  // cancels it.
  if (trackedTouches().size() != static_cast<size_t>(fingers_)) return;
  timer_ = RunLoop::main().performAfter(minimumPressDuration_, guard(weakSelf<LongPressGestureRecognizer>(), [this] {
                                          timer_ = 0;
                                          // Moving too far fails the gesture but leaves the timer
                                          // pending until reset, so the state is checked again.
                                          if (state() == State::Possible) setState(State::Began);
                                        }));
}

void LongPressGestureRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  if (state() == State::Possible) {
    Point p = locationInView(nullptr);
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) setState(State::Failed);
  } else if (isActive()) {
    setState(State::Changed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesEnded(touches, event);
  // The first finger to lift ends the press, even if others stay down.
  if (isActive()) {
    setState(State::Ended);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

void LongPressGestureRecognizer::reset() {
  GestureRecognizer::reset();
  if (timer_) RunLoop::main().cancel(timer_), timer_ = 0;
}

}  // namespace kit
