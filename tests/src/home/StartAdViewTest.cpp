/*
 * Plays the start-ad overlay on a test clock and checks its timing, its ways out and what it
 * reports to its delegate. With no ad ready, the launch image shows for a moment and then zooms
 * and fades; with one, the picture stays for five seconds under a skip button unless a tap ends it
 * sooner. The ad is read from the shared start-ad object, so readyAd() has to run before show().
 * Whichever way the overlay ends, the delegate must hear of the finish exactly once, so tests move
 * the clock well past the end and count again.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "common/SDKCallLog.h"
#include "home/VZHomeStartAdView.h"
#include "home/VZStartAdObject.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Counts calls rather than setting flags, so a second finish is noticed.
struct Recorder : VZHomeStartAdViewDelegate {
  int clicks = 0;
  int finishes = 0;
  void clickStartAd() override { ++clicks; }
  void finishedAd() override { ++finishes; }
};

class StartAdViewTest : public ::testing::Test {
 protected:
  void SetUp() override { window = lqtest::keyWindow(); }
  // The delegate is set before showAdView() starts the timeline. The fixture keeps no reference to
  // the view, which lets a test watch it being released.
  std::shared_ptr<VZHomeStartAdView> show(bool withDelegate = true) {
    auto view = kit::make<VZHomeStartAdView>();
    view->initWithFrame(kit::Screen::main().bounds());
    if (withDelegate) view->setDelegate(recorder);
    view->showAdView();
    return view;
  }
  // Puts an opaque red picture straight into the shared object, with no request or disk involved.
  static void readyAd() {
    auto ad = VZStartAdObject::defaultAdObject();
    ad->setAdImage(kit::imageFromMat(cv::Mat(8, 8, CV_8UC4, cv::Scalar(0, 0, 255, 255))));
    ad->setIsFinished(true);
  }
  // Filters the log by event name, and checks that there are arguments before reading the first.
  static int adShowEvents() {
    int n = 0;
    for (const auto& c : SDKCallLog::shared().callsOf("MobClick")) {
      if (c.operation == "event" && !c.arguments.empty() && c.arguments[0] == "start_ad_show") ++n;
    }
    return n;
  }
  void advance(double s) { lqtest::clock().advance(s); }

  std::shared_ptr<kit::Window> window;
  // Owned by the fixture, so the counts can still be read after the overlay has gone.
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(StartAdViewTest, WithoutAnAdTheLaunchImageShowsBrieflyThenZoomsAndFades) {
  auto view = show();
  ASSERT_EQ(view->superview(), window);
  EXPECT_TRUE(view->skipButton()->isHidden());
  EXPECT_EQ(view->startImageView()->contentMode(), kit::ContentMode::ScaleToFill);
  ASSERT_TRUE(view->startImageView()->image());
  EXPECT_EQ(view->startImageView()->image()->size(), (kit::Size{320, 568}));  // "Default-568h@2x"
  EXPECT_EQ(adShowEvents(), 0);

  advance(0.1);  // the leave animation starts: the picture grows by 128000 / H and 400 points
  // On the 375 by 667 screen this is about 191.9 points. Half of the growth goes to each side, so
  // x becomes about -95.95 and y becomes -200, which keeps the picture centred. The frame holds
  // its final values as soon as the animation starts.
  const double grow = 128000 / 667.0;
  const kit::Rect zoomed = view->startImageView()->frame();
  EXPECT_NEAR(zoomed.x(), -grow / 2, 1e-9);
  EXPECT_NEAR(zoomed.y(), -200, 1e-9);
  EXPECT_NEAR(zoomed.width(), 375 + grow, 1e-9);
  EXPECT_NEAR(zoomed.height(), 667 + 400, 1e-9);
  advance(1.9);
  // At 2.0 s the fade is still running, so the overlay must still be in the window.
  EXPECT_EQ(recorder->finishes, 0);
  EXPECT_EQ(view->superview(), window);
  advance(0.1);  // 2.1 s: the fade has ended
  EXPECT_EQ(recorder->finishes, 1);
  EXPECT_EQ(view->superview(), nullptr);
  advance(10);
  EXPECT_EQ(recorder->finishes, 1);
}

TEST_F(StartAdViewTest, LaunchImageFollowsTheScreenMode) {
  // The screen has to change before show(), which takes the overlay's frame from its bounds.
  kit::ScopedScreen small({320, 480}, 2);
  auto view = show();
  ASSERT_TRUE(view->startImageView()->image());
  EXPECT_EQ(view->startImageView()->image()->size(), (kit::Size{320, 480}));  // "Default@2x"
  EXPECT_EQ(view->skipButton()->frame(), (kit::Rect{320 - 67, 35, 54, 23}));
}

TEST_F(StartAdViewTest, ReadyAdShowsFiveSecondsWithSkipThenFinishesOnce) {
  readyAd();
  auto view = show();
  EXPECT_FALSE(view->skipButton()->isHidden());
  EXPECT_EQ(view->startImageView()->image(), VZStartAdObject::defaultAdObject()->adImage());
  EXPECT_EQ(view->startImageView()->contentMode(), kit::ContentMode::ScaleAspectFill);
  EXPECT_EQ(adShowEvents(), 1);
  EXPECT_EQ(view->skipButton()->titleForState(kit::ControlStateNormal), "跳过");

  // Just short of five seconds the picture still has its full-screen frame. The leave animation
  // then takes about two more, so the finish falls between 6.9 s and 7.1 s.
  advance(4.9);
  EXPECT_EQ(view->startImageView()->frame(), kit::Screen::main().bounds());
  advance(2.0);  // 6.9 s
  EXPECT_EQ(recorder->finishes, 0);
  advance(0.2);  // 7.1 s
  EXPECT_EQ(recorder->finishes, 1);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(recorder->clicks, 0);
}

TEST_F(StartAdViewTest, SkipRemovesTheOverlayAndFinishesOnceAtOnce) {
  readyAd();
  auto view = show();
  advance(2);
  EXPECT_EQ(kit::input::tap(view->skipButton()), view->skipButton());
  EXPECT_EQ(recorder->clicks, 0);  // a tap on the skip button is not a tap on the ad
  // The skip fade lasts about 0.2 s: the overlay is there at 0.19 s and gone at 0.21 s.
  advance(0.19);
  EXPECT_EQ(view->superview(), window);
  advance(0.02);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(recorder->finishes, 1);
  advance(10);  // the timed step was stopped with the overlay
  EXPECT_EQ(recorder->finishes, 1);
}

TEST_F(StartAdViewTest, TapOnTheAdTellsTheDelegateAtOnceAndFadesOut) {
  readyAd();
  auto view = show();
  advance(1);
  // This point is clear of the skip button near the top, so the tap lands on the ad. The click is
  // reported straight away, the finish only after the fade.
  kit::input::tap(kit::Point{100, 300});
  EXPECT_EQ(recorder->clicks, 1);
  EXPECT_EQ(recorder->finishes, 0);
  advance(0.26);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(recorder->finishes, 1);
  advance(10);
  EXPECT_EQ(recorder->finishes, 1);
  EXPECT_EQ(recorder->clicks, 1);
}

TEST_F(StartAdViewTest, SkipJustBeforeTheLeaveAnimationStillFinishesOnce) {
  readyAd();
  auto view = show();
  // The tap comes 0.1 s before the timed step is due, and the next advance crosses that moment
  // while the skip fade is running. Both could end the overlay, yet only one finish may be
  // reported.
  advance(4.9);
  kit::input::tap(view->skipButton());
  advance(0.3);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(recorder->finishes, 1);
  advance(5);
  EXPECT_EQ(recorder->finishes, 1);
}

TEST_F(StartAdViewTest, WithoutADelegateItPlaysToItsEndAndRemovesItself) {
  std::weak_ptr<VZHomeStartAdView> weak;
  {
    auto view = show(false);
    weak = view;
  }
  ASSERT_FALSE(weak.expired());  // the window and the timed step keep it
  // No ad is ready, so the short course of about 2.1 s applies. Once it is over, neither the
  // window nor a timer may still hold the view.
  advance(2.2);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
