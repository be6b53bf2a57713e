#include "lq/views/CountingLabel.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"

namespace lq {

namespace {

// Ease-out over the count: fast at first, slowing towards the target.
double easeOut(double t) {
  return 1.0 - std::pow(1.0 - t, 3.0);
}

}  // namespace

CountingLabel::~CountingLabel() {
  stop();
}

void CountingLabel::setFormat(Format format) {
  format_ = std::move(format);
  show(current_);
}

void CountingLabel::setValue(int64_t value) {
  stop();
  show(value);
}

void CountingLabel::countFromCurrentValueTo(int64_t to, double duration) {
  countFrom(current_, to, duration);
}

void CountingLabel::countFrom(int64_t from, int64_t to, double duration) {
  stop();
  show(from);
  if (duration <= 0 || from == to) {
    show(to);
    return;
  }
  from_ = from;
  to_ = to;
  duration_ = duration;
  start_ = kit::Clock::current().now();
  timer_ = kit::Timer::scheduled(1.0 / kStepsPerSecond, true,
                                 kit::guard(weakSelf<CountingLabel>(), [this](kit::Timer&) { step(); }));
}

void CountingLabel::step() {
  const double t = std::clamp((kit::Clock::current().now() - start_) / duration_, 0.0, 1.0);
  if (t >= 1.0) {
    const int64_t to = to_;
    stop();
    show(to);
    return;
  }
  // The difference as a double loses nothing for any amount of money a person holds.
  const double delta = static_cast<double>(to_ - from_) * easeOut(t);
  show(from_ + static_cast<int64_t>(std::llround(delta)));
}

void CountingLabel::didMoveToWindow() {
  kit::Label::didMoveToWindow();
  // Leaving the window ends the count on its target: nothing ticks off screen.
  if (!window() && counting()) {
    const int64_t to = to_;
    stop();
    show(to);
  }
}

void CountingLabel::stop() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
}

void CountingLabel::show(int64_t value) {
  current_ = value;
  setText(format_ ? format_(value) : std::to_string(value));
}

}  // namespace lq
