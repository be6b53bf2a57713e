/*
 * Drives a per-frame callback from one repeating timer. Every change of the pause flag or the
 * frame interval goes through schedule(), which drops the current timer and makes a new one only
 * while the link is added, unpaused and valid. Invalidation is final.
 */
#include "kit/views/DisplayLink.h"

#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"

namespace kit {

std::shared_ptr<DisplayLink> DisplayLink::displayLinkWithTarget(std::function<void(DisplayLink&)> target) {
  auto link = make<DisplayLink>();
  link->target_ = std::move(target);
  return link;
}

DisplayLink::~DisplayLink() {
  if (timer_) timer_->invalidate();
}

void DisplayLink::addToRunLoop() {
  if (!valid_ || added_) return;
  added_ = true;
  schedule();
}

void DisplayLink::schedule() {
  if (timer_) timer_->invalidate(), timer_.reset();
  if (!added_ || paused_ || !valid_) return;
  timer_ = Timer::scheduled(duration(), true, guard(weakSelf<DisplayLink>(), [this](Timer&) {
                              timestamp_ = Clock::current().now();
                              // The target may drop the last outside reference to this link, so it
                              // is held until the call returns.
                              auto keep = self<DisplayLink>();
                              if (target_) target_(*this);
                            }));
}

void DisplayLink::invalidate() {
  valid_ = false;
  if (timer_) timer_->invalidate(), timer_.reset();
  target_ = nullptr;
}

void DisplayLink::setPaused(bool p) {
  if (paused_ == p) return;
  paused_ = p;
  schedule();
}

void DisplayLink::setFrameInterval(int n) {
  frameInterval_ = n < 1 ? 1 : n;
  schedule();
}

}  // namespace kit
