/*
 * Counts taps until the required number is reached. A tap is complete when the last finger lifts
 * with the right peak number of fingers; if more taps are needed, a timer on the main loop fails
 * the gesture unless another touch arrives first. The timer id is 0 whenever no timer is pending.
 */
#include "kit/views/TapGestureRecognizer.h"

#include <cmath>

#include "kit/core/Guard.h"

namespace kit {

using State = GestureRecognizerState;

TapGestureRecognizer::~TapGestureRecognizer() {
  if (failTimer_) RunLoop::main().cancel(failTimer_);
}

void TapGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event) {
  if (failTimer_) RunLoop::main().cancel(failTimer_), failTimer_ = 0;
  GestureRecognizer::touchesBegan(touches, event);
  // Keeps the peak, because fingers may land and lift at different moments; the lift compares this
  // peak with the required count.
  if (trackedTouches().size() > maxFingers_) maxFingers_ = trackedTouches().size();
  if (maxFingers_ > static_cast<size_t>(fingers_)) setState(State::Failed);
  // Set during the first tap alone, so the movement limit also covers how far later taps land from
  // it.
  if (tapsSoFar_ == 0) start_ = locationInView(nullptr);
}

void TapGestureRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  Point p = locationInView(nullptr);
  if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement) setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesEnded(touches, event);
  if (state() != State::Possible || !trackedTouches().empty()) return;
  if (maxFingers_ != static_cast<size_t>(fingers_)) {
    setState(State::Failed);
    return;
  }
  // The next tap counts its fingers afresh. With two taps required, the first lift brings the
  // count to 1 and starts the timer, and the second ends the gesture.
  maxFingers_ = 0;
  if (++tapsSoFar_ >= taps_) {
    setState(State::Ended);
  } else {
    failLater();
  }
}

void TapGestureRecognizer::failLater() {
  failTimer_ = RunLoop::main().performAfter(kMaximumTapInterval, guard(weakSelf<TapGestureRecognizer>(), [this] {
                                              // The task is already running, so its id is cleared
                                              // first and reset() below has nothing to cancel.
                                              failTimer_ = 0;
                                              if (state() == State::Possible) setState(State::Failed);
                                              if (trackedTouches().empty()) reset();
                                            }));
}

void TapGestureRecognizer::reset() {
  GestureRecognizer::reset();
  tapsSoFar_ = 0;
  maxFingers_ = 0;
  if (failTimer_) RunLoop::main().cancel(failTimer_), failTimer_ = 0;
}

}  // namespace kit
