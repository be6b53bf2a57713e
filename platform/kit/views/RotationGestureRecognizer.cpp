/*
 * Measures how far the line between the first two tracked touches has turned since the second one
 * landed. Moves subtract the starting angle, fold the result into half a turn either way, update
 * the velocity and then drive the state. Dropping below two touches ends an active rotation.
 */
#include "kit/views/RotationGestureRecognizer.h"

#include <cmath>
#include <numbers>

namespace kit {

using State = GestureRecognizerState;

double RotationGestureRecognizer::angle() const {
  if (trackedTouches().size() < 2) return 0;
  Point a = trackedTouches()[0]->windowLocation(), b = trackedTouches()[1]->windowLocation();
  // Direction from the first touch to the second; since y grows downwards on screen, a clockwise
  // turn raises the angle.
  return std::atan2(b.y - a.y, b.x - a.x);
}

void RotationGestureRecognizer::setRotation(double r) {
  // Shifts the baseline so that unmoved fingers read r on the next move: angle 1.0 with r = 0.25
  // gives a baseline of 0.75.
  startAngle_ = angle() - r;
  rotation_ = r;
}

void RotationGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesBegan(touches, event);
  if (trackedTouches().size() == 2 && state() == State::Possible) {
    startAngle_ = angle();
    lastTime_ = event.timestamp();
  }
}

void RotationGestureRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  if (trackedTouches().size() < 2) return;
  // atan2 jumps between pi and -pi, so the raw difference can be off by a full turn: from 3.1 to
  // -3.1 it is -6.2, which the loops below turn into about 0.083.
  double r = angle() - startAngle_;
  while (r > std::numbers::pi) r -= 2 * std::numbers::pi;
  while (r < -std::numbers::pi) r += 2 * std::numbers::pi;
  double dt = event.timestamp() - lastTime_;
  if (dt > 0) velocity_ = (r - rotation_) / dt;
  lastTime_ = event.timestamp();
  rotation_ = r;
  if (state() == State::Possible) {
    if (std::fabs(r) > 0.07) setState(State::Began);
  } else if (isActive()) {
    setState(State::Changed);
  }
}

void RotationGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  GestureRecognizer::touchesEnded(touches, event);
  if (trackedTouches().size() < 2 && isActive()) setState(State::Ended);
}

void RotationGestureRecognizer::reset() {
  GestureRecognizer::reset();
  rotation_ = 0, velocity_ = 0;
}

}  // namespace kit
