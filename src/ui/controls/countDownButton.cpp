#include "ui/controls/countDownButton.h"

#include "kit/views/Window.h"

countDownButton::~countDownButton() {
  if (timer_) timer_->invalidate();
}

void countDownButton::setStart(bool start) {
  start_ = start;
  if (start) {
    startCountDown();
  } else {
    setUserInteractionEnabled(true);
    setTitle(std::string(kIdleTitle), kit::ControlStateNormal);
  }
}

void countDownButton::startCountDown() {
  if (timeout_ < 1) timeout_ = kDefaultTimeout;
  // One count at a time: a new start replaces the running one.
  if (timer_) timer_->invalidate();
  std::weak_ptr<countDownButton> weak = self<countDownButton>();
  // Ticks run on the main loop, where the seconds counter and the button are changed.
  timer_ = kit::Timer::scheduled(1.0, true, [weak](kit::Timer&) {
    if (auto me = weak.lock()) me->tick();
  });
  tick();  // the first tick fires at once
}

void countDownButton::tick() {
  if (timeout_ <= 0) {
    finish();
    return;
  }
  setUserInteractionEnabled(false);
  setTitle(std::to_string(timeout_) + "秒", kit::ControlStateNormal);
  --timeout_;
}

void countDownButton::finish() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  setUserInteractionEnabled(true);
  setTitle(endTitle_.value_or(""), kit::ControlStateNormal);
}

void countDownButton::didMoveToWindow() {
  kit::Button::didMoveToWindow();
  if (window()) {
    wasInWindow_ = true;
    return;
  }
  if (wasInWindow_ && timer_) {
    timeout_ = 0;
    finish();
  }
  wasInWindow_ = false;
}
