/*
 * Checks a three-dot activity indicator and two small controls: a navigation controller that
 * announces rotation queries and a tap recognizer that carries data. The indicator cases move the
 * shared test clock and compare dot frames with the four corners of a diamond, so no real time
 * passes. The control cases use the shared notification center, device and windows. They remove
 * their observers and hide their windows at the end, because those objects outlive a single test.
 */
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Notification.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZTPNVController.h"
#include "ui/controls/KMActivityIndicator.h"
#include "ui/controls/VZTapGestureRecognizer.h"

namespace {

std::shared_ptr<KMActivityIndicator> indicator(double w, double h) {
  auto v = kit::make<KMActivityIndicator>();
  v->initWithFrame({0, 0, w, h});
  return v;
}

// Which position (0 left, 1 top, 2 right, 3 bottom) each dot is on; -1 elsewhere.
std::vector<int> places(const KMActivityIndicator& v) {
  const kit::Rect spots[] = {v.firstPoint(), v.secondPoint(), v.thirdPoint(), v.fourthPoint()};
  std::vector<int> out;
  for (const auto& dot : {v.firstDot(), v.secondDot(), v.thirdDot()}) {
    int at = -1;
    // Frames must match exactly, so a dot between two positions stays at -1. If two positions
    // coincided, the later index would win.
    for (int i = 0; i < 4; ++i)
      if (dot->frame() == spots[i]) at = i;
    out.push_back(at);
  }
  return out;
}

// The dot centres lie a quarter of the width and a quarter of the height from the middle. At 60 by
// 60 the left dot is centred on (15, 30) and the top one on (30, 15). At 120 by 60 these become
// (30, 30) and (60, 15), and the radius doubles with the width.
TEST(ActivityIndicator, DiamondFollowsTheViewsSides) {
  auto square = indicator(60, 60);
  EXPECT_FLOAT_EQ(square->dotRadius(), 5);
  EXPECT_EQ(square->firstPoint(), (kit::Rect{10, 25, 10, 10}));
  EXPECT_EQ(square->secondPoint(), (kit::Rect{25, 10, 10, 10}));
  EXPECT_EQ(square->thirdPoint(), (kit::Rect{40, 25, 10, 10}));
  EXPECT_EQ(square->fourthPoint(), (kit::Rect{25, 40, 10, 10}));
  // At rest the first dot is at the bottom, the second on the left and the third on the right,
  // which leaves the top empty.
  EXPECT_EQ(places(*square), (std::vector<int>{3, 0, 2}));
  EXPECT_EQ(square->firstDot()->backgroundColor(), colorWithHex(0xFF4770));
  // Equal to the radius, so the 10 by 10 square is drawn as a circle.
  EXPECT_EQ(square->firstDot()->cornerRadius(), 5);
  EXPECT_TRUE(square->layer()->isHidden()) << "hidden until started";

  auto wide = indicator(120, 60);
  EXPECT_FLOAT_EQ(wide->dotRadius(), 10);
  EXPECT_EQ(wide->firstPoint(), (kit::Rect{20, 20, 20, 20}));
  EXPECT_EQ(wide->secondPoint(), (kit::Rect{50, 5, 20, 20}));
  EXPECT_EQ(wide->thirdPoint(), (kit::Rect{80, 20, 20, 20}));
  EXPECT_EQ(wide->fourthPoint(), (kit::Rect{50, 35, 20, 20}));
}

// In each step the first or the second dot, by turns, crosses into the gap and the third dot takes
// the place it left. From {3, 0, 2} the first dot goes from bottom to top and the third from right
// to bottom, giving {1, 0, 3} with the gap on the right. Four steps make a round, so the fifth
// entry repeats the first.
TEST(ActivityIndicator, GapTravelsRoundEveryHalfSecond) {
  auto v = indicator(60, 60);
  v->startAnimating();
  // A repeated start must not speed things up: the loop below still expects one step per half
  // second.
  v->startAnimating();
  auto timer = v->timer();
  EXPECT_FALSE(v->layer()->isHidden());
  // The empty position after each step: right, bottom, left, top, then round again.
  const std::vector<std::vector<int>> expected = {{1, 0, 3}, {1, 2, 0}, {3, 2, 1}, {3, 0, 2}, {1, 0, 3}, {1, 2, 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    lqtest::clock().advance(0.5);
    EXPECT_EQ(places(*v), expected[i]) << "step " << i;
  }
  EXPECT_EQ(v->timer(), timer) << "a second start made no second timer";

  // Six steps have left the dots on {1, 2, 0}, so finding them on {3, 0, 2} afterwards shows a
  // real reset.
  v->stopAnimating();
  EXPECT_EQ(places(*v), (std::vector<int>{3, 0, 2})) << "back on the set-up positions";
  EXPECT_EQ(v->stepNumber(), 0);
  EXPECT_TRUE(v->layer()->isHidden());
  lqtest::clock().advance(2);
  EXPECT_EQ(places(*v), (std::vector<int>{3, 0, 2}));
  v->startAnimating();
  lqtest::clock().advance(0.5);
  EXPECT_EQ(places(*v), expected[0]) << "a new start begins with the first step";

  // With this off, stopping ends the animation but leaves the layer visible.
  v->setHidesWhenStopped(false);
  v->stopAnimating();
  EXPECT_FALSE(v->layer()->isHidden());
  EXPECT_FALSE(v->isAnimating());
}

TEST(ActivityIndicator, StopsWhenItLeavesItsWindow) {
  auto window = lqtest::keyWindow();
  auto v = indicator(60, 60);
  window->addSubview(v);
  v->startAnimating();
  std::weak_ptr<KMActivityIndicator> weak = v;
  // Leaving the window has to stop the timer without a call to stopAnimating(). This drops the
  // window's reference and the reset below drops the test's, so the weak pointer expires only if
  // nothing else holds the view.
  v->removeFromSuperview();
  EXPECT_FALSE(v->isAnimating());
  v.reset();
  EXPECT_TRUE(weak.expired()) << "no timer keeps it alive";
  window->setHidden(true);
}

TEST(ControlGlue, RotationQueriesAnnounceOnceAndStayPortrait) {
  auto nav = kit::make<VZTPNVController>();
  nav->init();
  int posted = 0;
  // The counter's address serves as the observer's key. It must be removed before the counter goes
  // out of scope, because the callback writes to it.
  kit::NotificationCenter::defaultCenter().addObserver(&posted, VZTPNVController::kNotificationOrientationChange,
                                                       [&](const kit::Notification& n) {
                                                         ++posted;
                                                         EXPECT_FALSE(n.object.has_value());
                                                       });
  EXPECT_FALSE(nav->shouldAutorotate());
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(nav->shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation::Portrait));
  EXPECT_FALSE(nav->shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation::LandscapeLeft));
  // Each of the three queries so far posted once, the refused landscape one included.
  EXPECT_EQ(posted, 3);
  // The mask allows all orientations even though the query above refuses landscape.
  EXPECT_EQ(nav->supportedInterfaceOrientations(), kit::InterfaceOrientationMaskAll);
  EXPECT_EQ(nav->preferredInterfaceOrientationForPresentation(), kit::InterfaceOrientation::Portrait);
  kit::NotificationCenter::defaultCenter().removeObserver(&posted);
}

TEST(ControlGlue, TurningThePhoneReachesAPresentedNavigationControllerOnce) {
  auto window = kit::make<kit::Window>();
  window->init();
  window->makeKeyAndVisible();
  auto root = kit::make<kit::ViewController>();
  root->init();
  window->setRootViewController(root);
  auto nav = kit::make<VZTPNVController>();
  nav->init();
  // The controller is presented over a plain root, so the turn has to reach it there and not as
  // the window's root.
  root->presentViewController(nav, false);
  int announced = 0, turned = 0;
  auto& center = kit::NotificationCenter::defaultCenter();
  center.addObserver(&announced, VZTPNVController::kNotificationOrientationChange,
                     [&](const kit::Notification&) { ++announced; });
  center.addObserver(&turned, kit::kDeviceOrientationDidChangeNotification,
                     [&](const kit::Notification&) { ++turned; });
  kit::Device::current().setOrientation(kit::DeviceOrientation::LandscapeLeft);
  // Setting the same orientation again must post nothing, which keeps both counters at 1.
  kit::Device::current().setOrientation(kit::DeviceOrientation::LandscapeLeft);  // no change
  EXPECT_EQ(turned, 1);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(kit::Device::current().orientation(), kit::DeviceOrientation::LandscapeLeft);
  center.removeObserver(&announced);
  center.removeObserver(&turned);
  window->setHidden(true);
}

TEST(ControlGlue, TapRecognizerHandsItsDataToTheHandler) {
  auto window = lqtest::keyWindow();
  std::vector<std::optional<std::string>> seen;
  // The cast to a reference throws if the handler is given another kind of recognizer, so a wrong
  // sender cannot pass unnoticed.
  auto handler = [&](kit::GestureRecognizer& g) { seen.push_back(dynamic_cast<VZTapGestureRecognizer&>(g).data()); };
  for (int i = 0; i < 2; ++i) {
    auto picture = kit::make<kit::View>();
    // The views are stacked at y 0 and y 100, so the taps at y 50 and y 150 hit one each, in that
    // order.
    picture->initWithFrame({0, 100.0 * i, 100, 100});
    auto tap = kit::make<VZTapGestureRecognizer>();
    tap->initWithTarget(nullptr, handler);
    if (i == 1) {
      tap->setData(std::string("https://m.lacquer.example/goods/7"));
      tap->setIndexPath(kit::IndexPath{0, 3});
    }
    picture->addGestureRecognizer(tap);
    window->addSubview(picture);
  }
  kit::input::tap(kit::Point{50, 50});
  kit::input::tap(kit::Point{50, 150});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::nullopt) << "made without data: null";
  EXPECT_EQ(seen[1], "https://m.lacquer.example/goods/7");
  window->setHidden(true);
}

}  // namespace
