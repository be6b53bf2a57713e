/*
 * Keeps the process's current clock in one slot guarded by a mutex; it starts as a real clock and
 * can be swapped, for a scope, for a manual one.
 */
#include "kit/core/Clock.h"

#include <chrono>
#include <mutex>

#include "kit/core/RunLoop.h"

namespace kit {
namespace {
std::mutex& mu() {
  static std::mutex m;
  return m;
}
std::shared_ptr<Clock>& slot() {
  static std::shared_ptr<Clock> c = std::make_shared<RealClock>();
  return c;
}
}  // namespace

double RealClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::date() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The reference doesn't keep the clock alive; hold currentShared() where a set() may come in
// between.
Clock& Clock::current() {
  return *currentShared();
}

std::shared_ptr<Clock> Clock::currentShared() {
  std::lock_guard lock(mu());
  return slot();
}

void Clock::set(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(mu());
  // Null brings back a real clock, so the slot is never empty.
  slot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

void ManualClock::advance(double seconds) {
  // Time doesn't run backwards: a negative span counts as 0.
  if (seconds < 0) seconds = 0;
  RunLoop::main().advanceManual(*this, now_ + seconds);
}

ScopedManualClock::ScopedManualClock() : previous_(Clock::currentShared()), clock_(std::make_shared<ManualClock>()) {
  Clock::set(clock_);
}

ScopedManualClock::~ScopedManualClock() {
  Clock::set(previous_);
}

}  // namespace kit
