/*
 * Moves a timer's next fire date to halt or restart it; the timer is never invalidated, so a
 * paused one can resume.
 */
#include "foundation/values/NSTimer+Addition.h"

#include "kit/core/Clock.h"

void pauseTimer(kit::Timer& timer) {
  if (timer.isValid()) timer.setFireDate(kit::Timer::kDistantFuture);
}

void resumeTimer(kit::Timer& timer) {
  if (timer.isValid()) timer.setFireDate(kit::Clock::current().now());
}

void resumeTimerAfterTimeInterval(kit::Timer& timer, double interval) {
  if (timer.isValid()) timer.setFireDate(kit::Clock::current().now() + interval);
}
