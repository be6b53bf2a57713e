/*
 * Checks a four-page guide placed in the test key window: its layout on several screens, the hand
 * that plays on the last page, and the ways it closes. A test shows the guide, moves the slide
 * show by setting its content offset, then advances the test clock so that animations run, reading
 * frames and counts between the steps. The assertions depend on how much time has been advanced so
 * far, so steps can't be reordered freely. The window is shared, so it is emptied after each test.
 */
#include <gtest/gtest.h>

#include "app/DRDynamicSlideShow.h"
#include "app/VZGuideViewController.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/PageControl.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

class GuideSlidesTest : public ::testing::Test {
 protected:
  void SetUp() override { window = lqtest::keyWindow(); }
  void TearDown() override {
    // Holds its own copy of the list, so that removing a view can't disturb the loop that walks
    // it.
    const auto shown = window->subviews();
    for (const auto& v : shown) v->removeFromSuperview();
  }
  std::shared_ptr<VZGuideViewController> showGuide() {
    auto guide = kit::make<VZGuideViewController>();
    guide->initWithShowBackButton(false);
    guide->show();
    return guide;
  }
  static void toLastPage(const std::shared_ptr<VZGuideViewController>& guide) {
    auto show = guide->slideShow();
    // Page index 3 is the last of four; at a width of 375 points its offset is 1125.
    show->setContentOffset({3 * show->frame().width(), 0});
  }
  static double handY(const std::shared_ptr<VZGuideViewController>& guide) { return guide->handView()->frame().y(); }
  void advance(double s) { lqtest::clock().advance(s); }

  std::shared_ptr<kit::Window> window;
};

TEST_F(GuideSlidesTest, PicturesDotsAndHandFollowTheExactScreenSize) {
  struct Case {
    kit::Size points;
    double scale;
    bool hasPictures;
    double dotsFromBottom, handTop;
  };
  // The last row has no pictures, yet its dots and hand take the same places as on the 375 and 414
  // point screens.
  const Case cases[] = {
      {{320, 480}, 2, true, 50, 155}, {{320, 568}, 2, true, 35, 180},  {{375, 667}, 2, true, 50, 230},
      {{414, 736}, 3, true, 50, 230}, {{360, 640}, 2, false, 50, 230},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points.width << "x" << c.points.height << "@" << c.scale);
    // Must come before the guide is made, because the guide's layout and pictures are checked
    // against this screen.
    kit::ScopedScreen screen(c.points, c.scale);
    auto guide = showGuide();
    ASSERT_EQ(guide->viewsForPages().size(), 4u);
    for (const auto& page : guide->viewsForPages()) {
      if (!c.hasPictures) {
        EXPECT_FALSE(page->image());
        continue;
      }
      ASSERT_TRUE(page->image());
      EXPECT_EQ(page->image()->size(), c.points);  // made for this screen, at its scale
      EXPECT_EQ(page->image()->scale(), c.scale);
    }
    const kit::Rect dots = guide->pageControl()->frame();
    // Measured to the lower edge of the dots: on the 320 × 568 screen that edge is at 568 - 35 =
    // 533.
    EXPECT_EQ(dots.y() + dots.height(), c.points.height - c.dotsFromBottom);
    EXPECT_EQ(dots.width(), c.points.width);
    ASSERT_TRUE(guide->pageControl()->currentPageIndicatorImage());
    EXPECT_EQ(guide->pageControl()->currentPageIndicatorImage()->scale(), c.scale);
    // The hand is 120 points wide but starts 50 left of the middle, so its centre lies 10 points
    // right of it: at a width of 320, x is 110 and the centre 170.
    EXPECT_EQ(guide->handView()->frame(), (kit::Rect{c.points.width / 2 - 50, c.handTop, 120, 120}));
    EXPECT_FALSE(GlobalDataModel::sharedInstance()->isCompleteLaunch());
    guide->view()->removeFromSuperview();
  }
}

TEST_F(GuideSlidesTest, HandPlaysThreeTimesOnTheLastPageThenNeverAgain) {
  auto guide = showGuide();
  // Read before the last page is reached, since arriving there puts the hand 180 points lower at
  // once.
  const double top = handY(guide);
  toLastPage(guide);
  EXPECT_EQ(guide->pageControl()->currentPage(), 3);
  EXPECT_EQ(handY(guide), top + 180);
  EXPECT_EQ(guide->lastMaskView()->alpha(), 0);
  guide->slideShow()->setContentOffset({2 * 375, 0});  // back and forth while playing: no second sequence
  toLastPage(guide);
  // One play lasts 1.5 seconds, and the count goes up when a play has ended, not when it starts.
  advance(1.5);
  EXPECT_EQ(guide->showHandCount(), 1);
  advance(1.5);
  EXPECT_EQ(guide->showHandCount(), 2);
  advance(1.5);
  EXPECT_EQ(guide->showHandCount(), 3);
  EXPECT_EQ(handY(guide), top);
  EXPECT_EQ(guide->lastMaskView()->alpha(), 0);
  // Coming back after the third play must leave the hand at its resting height, which shows that
  // no new play began.
  guide->slideShow()->setContentOffset({2 * 375, 0});
  toLastPage(guide);
  EXPECT_EQ(handY(guide), top);
  advance(5);
  EXPECT_EQ(guide->showHandCount(), 3);
}

TEST_F(GuideSlidesTest, SwipeDuringTheThirdPlayOpensAtOnce) {
  auto guide = showGuide();
  toLastPage(guide);
  // Two plays end at 3.0 seconds, so at 3.2 the third is 0.2 in and the count is still 2.
  advance(3.2);  // the third play is running
  ASSERT_EQ(guide->showHandCount(), 2);
  auto root = guide->view();
  // Calls the handler directly with the hand's own recognizer, without going through touch input.
  guide->swipeGesture(*guide->handView()->gestureRecognizers().front());
  EXPECT_EQ(guide->slideShow()->superview(), nullptr);  // the halves have taken its place
  const auto& subviews = root->subviews();
  ASSERT_GE(subviews.size(), 2u);
  auto left = subviews[subviews.size() - 2];
  auto right = subviews.back();
  // These are the end positions, readable as soon as the opening starts: each half is 375 / 2 =
  // 187.5 wide and sits just outside the left or right edge.
  EXPECT_EQ(left->frame(), (kit::Rect{-187.5, 0, 187.5, 667}));
  EXPECT_EQ(right->frame(), (kit::Rect{375, 0, 187.5, 667}));
  advance(1.0);
  EXPECT_EQ(root->superview(), nullptr);
  EXPECT_EQ(left->superview(), nullptr);
  advance(5);  // the hand's last play ends without starting another
  EXPECT_EQ(guide->showHandCount(), 2);
}

TEST_F(GuideSlidesTest, SwipeOtherwiseMovesTheHandDownFirst) {
  auto guide = showGuide();
  toLastPage(guide);
  advance(0.5);
  // The hand is already in its playing position, so 180 is taken off to get the resting height.
  const double top = guide->handView()->frame().y() - 180;
  auto root = guide->view();
  // A real downward swipe over the last page.
  kit::input::swipe({187, 200}, {187, 450});
  EXPECT_EQ(handY(guide), top + 180 + 100);  // 100 points further down than the playing hand
  EXPECT_NE(guide->slideShow()->superview(), nullptr);
  // The slide show is replaced once the hand's short move down has finished, unlike in the third
  // play, where that happens immediately.
  advance(0.2);
  EXPECT_EQ(guide->slideShow()->superview(), nullptr);
  advance(1.0);
  EXPECT_EQ(root->superview(), nullptr);
  advance(5);
  EXPECT_EQ(guide->showHandCount(), 0);  // the interrupted play did not go on
}

TEST_F(GuideSlidesTest, HideMarksTheLaunchCompleteAtOnceAndFadesAway) {
  auto guide = showGuide();
  auto root = guide->view();
  guide->hide();
  EXPECT_TRUE(GlobalDataModel::sharedInstance()->isCompleteLaunch());
  // The two advances bracket the removal: still in the window at 3.4 seconds, gone by 3.6.
  advance(3.4);
  EXPECT_EQ(root->superview(), window);
  advance(0.2);
  EXPECT_EQ(root->superview(), nullptr);
}

}  // namespace
