#pragma once

#include "kit/core/RunLoop.h"

// Pausing and resuming a repeating timer; each does nothing to a timer that is no longer valid.

// The next fire date becomes the distant future.
void pauseTimer(kit::Timer& timer);
// The next fire date becomes now.
void resumeTimer(kit::Timer& timer);
// The next fire date becomes now plus the interval (seconds).
void resumeTimerAfterTimeInterval(kit::Timer& timer, double interval);
