#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The strip that counts down the minutes and seconds left to pay an order ("支付剩余时间：mm:ss"
// on pink) and turns into "订单支付超时" on grey when the time is up. A start at zero or below
// shows the time-out look at once, starts no timer and never runs the block.
class VZCountTimeView : public kit::View {
 public:
  ~VZCountTimeView() override;

  void initWithFrame(const kit::Rect& frame, int64_t seconds);
  using kit::View::initWithFrame;

  // Run once when the countdown reaches zero.
  void setTiemOutBlock(std::function<void()> block) { tiemOutBlock_ = std::move(block); }
  // The one-second tick.
  void timeAction();
  // Switches the strip to the time-out look.
  void orderPayInvalidate();

  // The running countdown, or null once stopped (or never started); the owner stops it.
  const std::shared_ptr<kit::Timer>& timer() const { return timer_; }
  // Stops the countdown where it is.
  void stopTimer();
  // Goes on counting down from where it was stopped (nothing once the time is up).
  void resumeTimer();

  const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }

 private:
  void setUpCountTimeViewWith(int64_t seconds);
  void writeTime();

  int64_t minuteOfTime_ = 0;
  int64_t secondOfTime_ = 0;
  std::shared_ptr<kit::Timer> timer_;
  std::function<void()> tiemOutBlock_;
  std::shared_ptr<kit::ImageView> timeIconImageView_;
  std::shared_ptr<kit::Label> timeLabel_;
};
