#pragma once

#include "kit/views/GestureRecognizer.h"

namespace kit {

// Two fingers moving apart or together: the scale is the distance between them over the
// distance at touch-down; begins once it leaves 1 by more than the hysteresis.
class PinchGestureRecognizer : public GestureRecognizer {
 public:
  double scale() const { return scale_; }
  void setScale(double s);
  double velocity() const { return velocity_; }

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void reset() override;

 private:
  double span() const;
  double startSpan_ = 0;
  double scale_ = 1;
  double base_ = 1;
  double velocity_ = 0;
  double lastTime_ = 0;
};

}  // namespace kit
