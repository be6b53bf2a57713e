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
// Runs the main loop until pred() holds or the real-time bound passes; false on time-out.
bool runUntil(const std::function<bool()>& pred, double seconds = 5.0);
// A file of tests/fixtures/.
std::string fixturePath(const std::string& relative);

}  // namespace lqtest
