#pragma once

#include "kit/views/GestureRecognizer.h"

namespace kit {

// Two fingers turning: the rotation in radians (clockwise positive, as on screen) since
// touch-down; begins once it passes a small hysteresis.
class RotationGestureRecognizer : public GestureRecognizer {
 public:
  double rotation() const { return rotation_; }
  void setRotation(double r);
  double velocity() const { return velocity_; }

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void reset() override;

 private:
  double angle() const;
  double startAngle_ = 0;
  double rotation_ = 0;
  double velocity_ = 0;
  double lastTime_ = 0;
};

}  // namespace kit
