#pragma once

#include "kit/core/RunLoop.h"
#include "kit/views/GestureRecognizer.h"

namespace kit {

// A continuous press: begins when the fingers have stayed down for the minimum duration without
// moving beyond the allowable movement; changes as they move; ends when they lift.
class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  ~LongPressGestureRecognizer() override;
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double d) { minimumPressDuration_ = d; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double m) { allowableMovement_ = m; }
  int numberOfTouchesRequired() const { return fingers_; }
  void setNumberOfTouchesRequired(int n) { fingers_ = n; }

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void reset() override;

 private:
  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10;
  int fingers_ = 1;
  Point start_;
  RunLoop::TaskId timer_ = 0;
};

}  // namespace kit
