#pragma once

#include <functional>
#include <string>

#include "kit/core/Clock.h"

namespace lqtest {

// Every test case starts with a fresh temporary sandbox, a manual clock, the default screen and
// device, the time zone Asia/Shanghai, reachable Wi-Fi and fresh singletons (TestMain does it).

// The manual clock of the running test.
kit::ManualClock& clock();
// The sandbox root of the running test.
const std::string& sandboxRoot();
// Runs the main loop until pred() holds or the real-time bound passes; false on time-out. A bound of
// a second or more waits for something to happen, and is stretched by waitScale(); a shorter one
// only lets the loop run a little and stays as given.
bool runUntil(const std::function<bool()>& pred, double seconds = 5.0);
// How many times longer than on a plain build real work takes here: 10 under ThreadSanitizer, 3
// under AddressSanitizer (both on a busy machine as well), else 1; LACQUER_TEST_WAIT_SCALE in the
// environment sets it. Waits for a service's answer or a thread's work are multiplied by it.
double waitScale();
// A file of tests/fixtures/.
std::string fixturePath(const std::string& relative);

}  // namespace lqtest
