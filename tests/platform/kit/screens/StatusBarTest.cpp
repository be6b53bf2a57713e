/*
 * Checks when the status bar is visible, which time and colour it shows, and which scroll view a
 * tap on it sends to the top. Every test starts from a fresh window with a navigation controller,
 * and adds scroll views to the root screen or pushes a screen. Taps land at y 10, inside the 20
 * point high bar, and the clock then advances so that a scroll can finish.
 */
#include <gtest/gtest.h>

#include "ShownNavigation.h"
#include "kit/core/Locale.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusBar.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

// The bar asks for the preference anew at each query: the test flips hides and sees the result
// with no further call.
class HidingScreen : public kit::ViewController {
 public:
  bool prefersStatusBarHidden() const override { return hides; }
  bool hides = true;
};

class Recorder : public kit::ScrollViewDelegate {
 public:
  bool scrollViewShouldScrollToTop(kit::ScrollView&) override {
    calls.push_back("should");
    return allow;
  }
  void scrollViewDidScrollToTop(kit::ScrollView&) override { calls.push_back("did"); }
  std::vector<std::string> calls;
  bool allow = true;
};

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto shown = kittest::ShownNavigation::over("首页");
    root = shown.root, nav = shown.nav, window = shown.window;
  }
  // Content of 2000 in a 400 high frame scrolls as far as 1600, so the offsets the tests pass are
  // all reachable. scrollsToTop keeps its default, which makes each of these views a candidate for
  // the tap.
  std::shared_ptr<kit::ScrollView> scrollView(double offset) {
    auto sv = kit::make<kit::ScrollView>();
    sv->initWithFrame({0, 64, 375, 400});
    sv->setContentSize({375, 2000});
    sv->setContentOffset({0, offset});
    root->view()->addSubview(sv);
    return sv;
  }
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::NavigationController> nav;
};

TEST_F(StatusBarTest, HiddenByTheApplicationOrByTheVisibleScreen) {
  EXPECT_TRUE(kit::StatusBar::isVisible());
  EXPECT_EQ(kit::StatusBar::frame(), (kit::Rect{0, 0, 375, 20}));
  kit::Application::sharedApplication().setStatusBarHidden(true);
  EXPECT_FALSE(kit::StatusBar::isVisible());
  kit::Application::sharedApplication().setStatusBarHidden(false);

  auto camera = kit::make<HidingScreen>();
  camera->init();
  nav->pushViewController(camera, false);
  EXPECT_EQ(kit::StatusBar::visibleViewController(), camera);
  EXPECT_FALSE(kit::StatusBar::isVisible());
  camera->hides = false;
  EXPECT_TRUE(kit::StatusBar::isVisible());
  camera->hides = true;
  nav->popViewControllerAnimated(false);
  lqtest::clock().advance(1);
  EXPECT_TRUE(kit::StatusBar::isVisible());
}

TEST_F(StatusBarTest, ShowsTheTimeInTheDevicesZoneAndTheStylesColour) {
  // The manual clock starts at 2016-06-15 12:00 UTC.
  EXPECT_EQ(kit::StatusBar::timeText(), "20:00");
  // The 20:00 above is 12:00 UTC plus eight hours, the offset of the zone in force until this
  // call.
  kit::TimeZone::set("UTC");
  EXPECT_EQ(kit::StatusBar::timeText(), "12:00");
  EXPECT_EQ(kit::StatusBar::foregroundColor(), kit::Color::blackColor());
  kit::Application::sharedApplication().setStatusBarStyle(1);
  EXPECT_EQ(kit::StatusBar::foregroundColor(), kit::Color::whiteColor());
}

TEST_F(StatusBarTest, TapScrollsTheOnlyScrollsToTopViewThroughItsDelegate) {
  auto list = scrollView(600);
  // With this inset the top is at -64, not 0, and that is where the tap has to bring the list.
  list->setContentInset({64, 0, 0, 0});
  auto delegate = std::make_shared<Recorder>();
  list->setDelegate(delegate);
  EXPECT_EQ(kit::input::tap({200, 10}), nullptr) << "the status bar takes the tap";
  lqtest::clock().advance(1);
  EXPECT_EQ(list->contentOffset().y, -64);
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should", "did"}));

  // A delegate may refuse.
  delegate->calls.clear();
  delegate->allow = false;
  list->setContentOffset({0, 300});
  kit::input::tap({200, 10});
  lqtest::clock().advance(1);
  EXPECT_EQ(list->contentOffset().y, 300);
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should"}));
}

TEST_F(StatusBarTest, NothingScrollsWhenTwoViewsScrollToTopOrTheBarIsHidden) {
  auto a = scrollView(300), b = scrollView(500);
  kit::input::tap({200, 10});
  lqtest::clock().advance(1);
  EXPECT_EQ(a->contentOffset().y, 300);
  EXPECT_EQ(b->contentOffset().y, 500);

  b->setScrollsToTop(false);
  EXPECT_EQ(kit::StatusBar::scrollViewForTap(), a);
  b->setScrollsToTop(true);
  b->setHidden(true);
  EXPECT_EQ(kit::StatusBar::scrollViewForTap(), a) << "a hidden view does not count";

  // Hidden, the bar leaves the taps to the window.
  kit::Application::sharedApplication().setStatusBarHidden(true);
  // b is still hidden, so a is the only candidate. That its offset stays at 300 is therefore due
  // to the hidden bar, not to a choice between two views.
  EXPECT_NE(kit::input::tap({200, 10}), nullptr);
  lqtest::clock().advance(1);
  EXPECT_EQ(a->contentOffset().y, 300);
}

TEST_F(StatusBarTest, AlertWindowsAboveTheBarKeepTheirTaps) {
  auto list = scrollView(300);
  auto alert = kit::make<kit::Window>();
  alert->init();
  alert->setWindowLevel(kit::Window::kLevelAlert);
  alert->makeKeyAndVisible();
  // The alert window has no subviews and takes the hit itself. The list would be the only
  // candidate for the bar, so its unchanged offset shows that the tap did not reach it.
  EXPECT_EQ(kit::input::tap({200, 10}), alert);
  lqtest::clock().advance(1);
  EXPECT_EQ(list->contentOffset().y, 300);
}

}  // namespace
