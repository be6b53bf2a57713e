// The phone placed with --location: the application locates it there, the city included.
#include <gtest/gtest.h>

#include "LaunchedApp.h"

namespace {

class PlacedInHangzhou : public desktoptest::LaunchedApp {
 protected:
  // Near the 杭州 shops, as the README's example places it.
  PlacedInHangzhou() { location = kit::LocationCoordinate2D{30.27, 120.16}; }
};

TEST_F(PlacedInHangzhou, TheFirstLaunchLocatesThePhoneInHangzhou) {
  auto steps = read("wait 6\nwait 2\nexpect 杭州\nexpect 开店\nscreenshot located\n");
  ASSERT_TRUE(steps);
  apphost::ScriptRunner runner(lqtest::clock(), out);
  runner.setSettleBound(10 * lqtest::waitScale());
  EXPECT_TRUE(runner.run(*steps)) << runner.failure();
}

}  // namespace
