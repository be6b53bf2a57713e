/*
 * Shows the time left to pay and counts it down with a one-second repeating timer. The initialiser
 * splits the seconds, builds the icon and label and starts the timer; at zero the view takes its
 * expired look and calls tiemOutBlock_. The time left is counted in ticks, not read from a clock,
 * so stopTimer freezes it and resumeTimer continues from there.
 */
#include "pay/VZCountTimeView.h"

#include <string>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"

namespace {

constexpr double kIconLeft = 75, kIconSide = 15, kLabelGap = 11, kLabelHeight = 15;

// "05" below ten, "15" or "120" otherwise.
std::string twoDigits(int64_t value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

VZCountTimeView::~VZCountTimeView() {
  // A scheduled repeating timer is kept by the run loop, so it would go on firing after the view
  // is gone.
  if (timer_) timer_->invalidate();
}

void VZCountTimeView::initWithFrame(const kit::Rect& frame, int64_t seconds) {
  kit::View::initWithFrame(frame);
  // 125 seconds become 2 and 5, shown as "02:05".
  minuteOfTime_ = seconds / 60;
  secondOfTime_ = seconds % 60;
  setUpCountTimeViewWith(seconds);
}

void VZCountTimeView::setUpCountTimeViewWith(int64_t seconds) {
  const double h = frame().size.height;
  timeIconImageView_ = kit::make<kit::ImageView>();
  timeIconImageView_->initWithFrame({kIconLeft, (h - kIconSide) / 2, kIconSide, kIconSide});
  addSubview(timeIconImageView_);
  const double labelX = kIconLeft + kIconSide + kLabelGap;
  timeLabel_ = kit::make<kit::Label>();
  timeLabel_->initWithFrame({labelX, (h - kLabelHeight) / 2, frame().size.width - labelX, kLabelHeight});
  timeLabel_->setFont(vzfont::appFont(15));
  addSubview(timeLabel_);

  // Starting with no time left shows the expired look at once, without a timer and without calling
  // tiemOutBlock_.
  if (seconds <= 0) {
    orderPayInvalidate();
    return;
  }
  setBackgroundColor(colorWithHex(0xFF9AB1));
  timeIconImageView_->setImage(resourceImage("time_countdown@2x", "png"));
  timeLabel_->setTextColor(kit::Color::whiteColor());
  resumeTimer();
}

void VZCountTimeView::resumeTimer() {
  // A second timer would make the count run twice as fast, and at zero there is nothing to resume.
  if (timer_ || (minuteOfTime_ <= 0 && secondOfTime_ <= 0)) return;
  writeTime();
  timer_ =
      kit::Timer::scheduled(1, true, kit::guard(weakSelf<VZCountTimeView>(), [this](kit::Timer&) { timeAction(); }));
}

void VZCountTimeView::timeAction() {
  if (!timer_) return;
  // Borrows a minute: 2:00 becomes 1:59. The minutes cannot fall below zero, because the timer
  // stops at 0:00.
  if (secondOfTime_ == 0) {
    --minuteOfTime_;
    secondOfTime_ = 59;
  } else {
    --secondOfTime_;
  }
  writeTime();
  if (minuteOfTime_ == 0 && secondOfTime_ == 0) {
    // The timer is stopped and the look updated before the block runs, so the block finds the view
    // in its final state.
    stopTimer();
    orderPayInvalidate();
    if (tiemOutBlock_) tiemOutBlock_();
  }
}

void VZCountTimeView::stopTimer() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
}

void VZCountTimeView::orderPayInvalidate() {
  setBackgroundColor(colorWithHex(0xE3E3E3));
  timeIconImageView_->setImage(resourceImage("time_countdown_over@2x", "png"));
  timeLabel_->setText("订单支付超时");
  timeLabel_->setTextColor(colorWithHex(0x666666));
}

void VZCountTimeView::writeTime() {
  timeLabel_->setText("支付剩余时间：" + twoDigits(minuteOfTime_) + ":" + twoDigits(secondOfTime_));
}
