#pragma once

#include "kit/core/RunLoop.h"
#include "kit/views/GestureRecognizer.h"

namespace kit {

// A discrete tap: the required number of taps, each with the required number of fingers, lifted
// without moving more than 10 points; successive taps must follow within 0.35 s.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  ~TapGestureRecognizer() override;
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int n) { taps_ = n; }
  int numberOfTouchesRequired() const { return fingers_; }
  void setNumberOfTouchesRequired(int n) { fingers_ = n; }

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void reset() override;

  static constexpr double kAllowableMovement = 10;
  static constexpr double kMaximumTapInterval = 0.35;

 protected:
  bool isDiscrete() const override { return true; }

 private:
  void failLater();
  int taps_ = 1;
  int fingers_ = 1;
  int tapsSoFar_ = 0;
  size_t maxFingers_ = 0;
  Point start_;
  RunLoop::TaskId failTimer_ = 0;
};

}  // namespace kit
