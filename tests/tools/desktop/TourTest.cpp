// The tour of the application's screens, run headless against the development service (fresh
// data, a free port), as `make run` runs it without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "LaunchedApp.h"

namespace {

class TourTest : public desktoptest::LaunchedApp {};

// The tour's screenshots whose screens are still to be built, with the issue that builds them: a
// screen leaves the list when that issue lands.
const std::map<std::string, std::string> kStillToBuild = {};

// A screenshot whose content area is nearly one colour shows an empty screen.
constexpr double kEmptyShare = 0.99;

// The share of the screenshot's content area (between the status and navigation bars, 64 points,
// and the tab bar, 49 points) that its most common colour takes, colours compared in steps of 8.
double oneColourShare(const std::string& path) {
  cv::Mat image = cv::imread(path, cv::IMREAD_COLOR);
  if (image.empty()) return 0;
  double scale = image.cols / 375.0;
  int top = int(64 * scale), bottom = image.rows - int(49 * scale);
  if (bottom <= top) return 0;
  std::vector<int> counts(32 * 32 * 32, 0);
  for (int y = top; y < bottom; ++y) {
    const auto* row = image.ptr<cv::Vec3b>(y);
    for (int x = 0; x < image.cols; ++x) ++counts[(row[x][0] >> 3) << 10 | (row[x][1] >> 3) << 5 | (row[x][2] >> 3)];
  }
  int most = 0;
  for (int c : counts) most = std::max(most, c);
  return double(most) / (double(bottom - top) * image.cols);
}

TEST_F(TourTest, TheTourGoesThroughTheScreensAndEveryExpectHolds) {
  auto steps = tour();
  ASSERT_TRUE(steps);
  apphost::ScriptRunner runner(lqtest::clock(), out);
  runner.setSettleBound(10 * lqtest::waitScale());
  ASSERT_TRUE(runner.run(*steps)) << runner.failure();
  size_t shots = 0;
  for (const auto& s : *steps) shots += s.verb == "screenshot";
  EXPECT_EQ(runner.written().size(), shots);
  for (const auto& path : runner.written()) EXPECT_TRUE(kit::fs::exists(path)) << path;

  // No empty screen: the content area of every screenshot shows more than one colour.
  for (const auto& s : *steps) {
    if (s.verb != "screenshot") continue;
    const std::string name = s.argument;
    const double share = oneColourShare(kit::fs::join(out, name + ".png"));
    const auto listed = kStillToBuild.find(name);
    if (listed == kStillToBuild.end()) {
      EXPECT_LT(share, kEmptyShare) << "line " << s.line << " (screenshot " << name << "): the screen is empty, "
                                    << int(share * 100) << "% of its content one colour";
    } else {
      EXPECT_GE(share, kEmptyShare) << "line " << s.line << " (screenshot " << name << ") is drawn now: take it "
                                    << "off the list of screens still to be built (" << listed->second << ")";
    }
  }
}

TEST_F(TourTest, AScriptNamingATitleNotOnScreenFailsAtItsLineWithItsPicture) {
  auto steps = read("wait 6\n# the member tab\ntap 337,642\ntap 不在屏幕上的标题\nscreenshot never\n");
  ASSERT_TRUE(steps);
  apphost::ScriptRunner runner(lqtest::clock(), out);
  EXPECT_FALSE(runner.run(*steps));
  EXPECT_EQ(runner.failure(), "line 4 (tap 不在屏幕上的标题): nothing on the screen shows \"不在屏幕上的标题\"");
  EXPECT_TRUE(kit::fs::exists(kit::fs::join(out, "failed-4.png")));
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "never.png")));
}

}  // namespace
