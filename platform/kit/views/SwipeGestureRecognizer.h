#pragma once

#include "kit/views/GestureRecognizer.h"

namespace kit {

enum SwipeDirection : unsigned {
  SwipeDirectionRight = 1 << 0,
  SwipeDirectionLeft = 1 << 1,
  SwipeDirectionUp = 1 << 2,
  SwipeDirectionDown = 1 << 3,
};

// A discrete swipe: the fingers travel at least 50 points, mostly along one of the allowed
// directions (right by default), before they lift.
class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  unsigned direction() const { return direction_; }
  void setDirection(unsigned d) { direction_ = d; }
  int numberOfTouchesRequired() const { return fingers_; }
  void setNumberOfTouchesRequired(int n) { fingers_ = n; }

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;

  static constexpr double kMinimumDistance = 50;

 protected:
  bool isDiscrete() const override { return true; }

 private:
  bool travelled() const;
  unsigned direction_ = SwipeDirectionRight;
  int fingers_ = 1;
  Point start_;
};

}  // namespace kit
