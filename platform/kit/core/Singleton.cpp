/*
 * Keeps a mutex-guarded list of reset functions, each entered once, and runs them on request.
 */
#include "kit/core/Singleton.h"

#include <algorithm>
#include <vector>

namespace kit {
namespace {
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::vector<void (*)()>& registry() {
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

void registerSingletonReset(void (*reset)()) {
  std::lock_guard lock(registryMutex());
  auto& r = registry();
  if (std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
}

void resetSingletonsForTests() {
  // Works on a copy so that the mutex is free while resets run; destructors they trigger may
  // register again.
  std::vector<void (*)()> resets;
  {
    std::lock_guard lock(registryMutex());
    resets = registry();
  }
  // Newest first: later singletons may hold on to earlier ones.
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace kit
