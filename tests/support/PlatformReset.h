#pragma once

namespace lqtest {

// Drains the queues and gives back fresh singletons, notification centre, reachability, device,
// screen, time zone, locale and stores: what one test case (or one fuzz input) could leave for the
// next. The caller owns the sandbox root and the clock.
void resetPlatform();

}  // namespace lqtest
