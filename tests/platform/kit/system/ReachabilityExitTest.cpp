#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/system/Reachability.h"

namespace {

// An observer whose owner lives in a static made before the watcher's own state, as the session
// singleton is: it unregisters while the process exits.
struct LateObserver {
  kit::Reachability::Token token = 0;
  ~LateObserver() { kit::Reachability::shared().removeObserver(token); }
};

}  // namespace

TEST(ReachabilityExit, AnObserverThatUnregistersDuringExitEndsTheProcessCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static LateObserver observer;
        observer.token = kit::Reachability::shared().addObserver([](kit::Reachability::Status) {});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
