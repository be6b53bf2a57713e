/*
 * Exercises scrolling through programmatic offsets, simulated drags and real touch input, and
 * checks both the offset reached and the delegate calls on the way. Animations, paging and
 * deceleration run on a test clock, so a test reads the state, advances the clock and reads again.
 * A finger moving up or left has a negative drag and velocity and raises the offset. The recorder
 * keeps the delegate's events in order, folding runs of scroll reports into one.
 */
#include <gtest/gtest.h>

#include "kit/lists/ScrollView.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

struct Recorder : kit::ScrollViewDelegate {
  std::vector<std::string> events;
  // Holds every reported offset, including those folded into a single "scroll" entry in events.
  std::vector<kit::Point> offsets;
  std::optional<kit::Point> overrideTarget;
  void scrollViewDidScroll(kit::ScrollView& s) override {
    // The number of steps in an animation would make exact event lists brittle, so consecutive
    // reports add one entry.
    if (events.empty() || events.back() != "scroll") events.push_back("scroll");
    offsets.push_back(s.contentOffset());
  }
  void scrollViewWillBeginDragging(kit::ScrollView&) override { events.push_back("willBeginDragging"); }
  void scrollViewWillEndDragging(kit::ScrollView&, kit::Point, kit::Point* target) override {
    events.push_back("willEndDragging");
    // Writing through the pointer changes where the scroll view comes to rest; left alone, its own
    // projected target stands.
    if (overrideTarget) *target = *overrideTarget;
  }
  void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override {
    events.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
  }
  void scrollViewWillBeginDecelerating(kit::ScrollView&) override { events.push_back("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(kit::ScrollView&) override { events.push_back("didEndDecelerating"); }
  void scrollViewDidEndScrollingAnimation(kit::ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
  void scrollViewDidScrollToTop(kit::ScrollView&) override { events.push_back("didScrollToTop"); }
};

std::shared_ptr<kit::ScrollView> makeScrollView(kit::Rect frame, kit::Size content) {
  auto s = kit::make<kit::ScrollView>();
  s->initWithFrame(frame);
  s->setContentSize(content);
  return s;
}

TEST(ScrollView, BoundsOriginIsTheOffsetAndProgrammaticOffsetsAreNotClamped) {
  auto s = makeScrollView({0, 0, 320, 480}, {320, 1000});
  s->setContentOffset({0, -64});
  EXPECT_EQ(s->bounds().origin, (kit::Point{0, -64}));
  s->setContentOffset({0, 5000});
  // The content ends at an offset of 520, yet an offset set by code is kept as given.
  EXPECT_EQ(s->contentOffset().y, 5000);
  s->setContentInset({64, 0, 0, 0});
  EXPECT_EQ(s->minimumContentOffset(), (kit::Point{0, -64}));
  // The limits are the negated top inset, -64, and content height less view height, 1000 - 480 =
  // 520. Sideways the content is exactly as wide as the view, so both limits are 0.
  EXPECT_EQ(s->maximumContentOffset(), (kit::Point{0, 520}));
}

TEST(ScrollView, AViewRestingAtItsTopEdgeStaysThereWhenTheInsetChanges) {
  struct Case {
    const char* name;
    // The offset set under the first inset. When it equals the negated inset on the changed edge,
    // the view rests there and moves with it: at -64 under 64, an inset of 20 gives -20. An offset
    // of 200 is not at the edge and stays.
    kit::Point offset;
    kit::EdgeInsets before, after;
    kit::Point expected;
  };
  const Case cases[] = {
      {"at the top of no inset", {0, 0}, {}, {64, 0, 0, 0}, {0, -64}},
      {"at the top of an inset", {0, -64}, {64, 0, 0, 0}, {20, 0, 0, 0}, {0, -20}},
      {"at the left edge", {-10, 0}, {0, 10, 0, 0}, {0, 30, 0, 0}, {-30, 0}},
      {"scrolled down the content", {0, 200}, {}, {64, 0, 0, 0}, {0, 200}},
      {"only the bottom changes", {0, 0}, {}, {0, 0, 49, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = makeScrollView({0, 0, 100, 100}, {100, 1000});
    // The order matters: the offset is at rest only in relation to the inset already in force when
    // the second one arrives.
    s->setContentInset(c.before);
    s->setContentOffset(c.offset);
    s->setContentInset(c.after);
    EXPECT_EQ(s->contentOffset(), c.expected);
  }
}

TEST(ScrollView, AnimatedOffsetArrivesOnTheClockReportingEveryStep) {
  auto s = makeScrollView({0, 0, 320, 480}, {320, 2000});
  auto r = std::make_shared<Recorder>();
  s->setDelegate(r);
  s->setContentOffset({0, 300}, true);
  EXPECT_EQ(s->contentOffset().y, 0) << "nothing moves before the clock does";
  lqtest::clock().advance(kit::ScrollView::kAnimationDuration / 2);
  double mid = s->contentOffset().y;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 300);
  // Half the duration has passed already, so this goes beyond the end and also shows that the
  // animation does not overshoot 300.
  lqtest::clock().advance(kit::ScrollView::kAnimationDuration);
  EXPECT_EQ(s->contentOffset().y, 300);
  EXPECT_GT(r->offsets.size(), 10u);
  EXPECT_EQ(r->offsets.back().y, 300) << "the last report is at the end value";
  // The end event must come after the last scroll report, and no dragging events belong to an
  // animation started by code.
  EXPECT_EQ(r->events, (std::vector<std::string>{"scroll", "didEndScrollingAnimation"}));
}

TEST(ScrollView, PagingDragPastHalfAPageLandsOnTheNextPage) {
  struct Case {
    // Pages are 320 wide and numbered from 0. From 320, a drag of -170 reaches 490, or 1.53 pages,
    // and lands on 2; -150 reaches 470, or 1.47, and returns to 1. With a velocity of -600, 60
    // points are enough.
    double start, drag, velocity, page;
  } cases[] = {
      {320, -170, 0, 2},    // past half a page
      {320, -150, 0, 1},    // not past half: back
      {320, -60, -600, 2},  // short but thrown
      {320, 60, 600, 0},    // thrown back
      {1280, -200, 0, 4},   // the last page holds
      {0, 100, 0, 0},       // before the first page: bounces back
  };
  for (const auto& c : cases) {
    auto s = makeScrollView({0, 0, 320, 480}, {5 * 320, 480});
    s->setPagingEnabled(true);
    s->setContentOffset({c.start, 0});
    auto r = std::make_shared<Recorder>();
    s->setDelegate(r);
    s->dragForTests({c.drag, 0}, {c.velocity, 0});
    EXPECT_FALSE(s->isDragging());
    // Landing on a page takes time, so the final offset can be read only after the clock has
    // moved.
    lqtest::clock().advance(1);
    EXPECT_EQ(s->contentOffset().x, c.page * 320) << "start " << c.start << " drag " << c.drag;
    // Settling on a page counts as deceleration even when the finger lifted with no velocity.
    EXPECT_EQ(r->events.back(), "didEndDecelerating") << "start " << c.start << " drag " << c.drag;
  }
}

TEST(ScrollView, DragEventsComeInThePlatformsOrder) {
  auto s = makeScrollView({0, 0, 320, 480}, {320, 2000});
  auto r = std::make_shared<Recorder>();
  s->setDelegate(r);
  s->dragForTests({0, -100});
  EXPECT_EQ(s->contentOffset().y, 100);
  // With no velocity and the offset inside the limits, nothing is left to settle, so no
  // decelerating events follow.
  EXPECT_EQ(r->events, (std::vector<std::string>{"willBeginDragging", "scroll", "willEndDragging", "didEndDragging"}));

  r->events.clear();
  s->dragForTests({0, -100}, {0, -1000});
  EXPECT_TRUE(s->isDecelerating());
  lqtest::clock().advance(1);
  EXPECT_FALSE(s->isDecelerating());
  // The drag itself goes from 100 to 200. The velocity of 1000 points a second is 1 per
  // millisecond, and 0.998 / 0.002 adds 499, giving 699, well inside the limit of 1520.
  EXPECT_DOUBLE_EQ(s->contentOffset().y, 200 + 1.0 * 0.998 / 0.002) << "projected by the deceleration rate";
  EXPECT_EQ(r->events,
            (std::vector<std::string>{"willBeginDragging", "scroll", "willEndDragging", "didEndDragging decelerate",
                                      "willBeginDecelerating", "scroll", "didEndDecelerating"}));

  // A pull past the top (what a refresh header watches) bounces back; the delegate may retarget.
  r->events.clear();
  s->setContentOffset({0, 0});
  s->dragForTests({0, 80});
  // The pull moves the offset by its full 80 points, with no resistance applied past the edge.
  EXPECT_EQ(r->offsets.back().y, -80);
  // The way back to the edge is a deceleration too, though the finger had no velocity.
  EXPECT_EQ(r->events.back(), "willBeginDecelerating");
  lqtest::clock().advance(1);
  EXPECT_EQ(s->contentOffset().y, 0);
  r->overrideTarget = kit::Point{0, 40};
  // The drag reaches just 10; the delegate's target of 40 then takes the view the rest of the way.
  s->dragForTests({0, -10});
  lqtest::clock().advance(1);
  EXPECT_EQ(s->contentOffset().y, 40);

  s->setBounces(false);
  s->setContentOffset({0, 0});
  s->dragForTests({0, 80});
  // Read before the clock moves, while the recorder still holds its override target of 40, so just
  // the drag's own effect is seen.
  EXPECT_EQ(s->contentOffset().y, 0) << "no bounce: held at the edge";
}

TEST(ScrollView, ScrollsOnlyAlongAxesWithRoomAndTakesRealDrags) {
  auto window = lqtest::keyWindow();
  auto s = makeScrollView({0, 0, 320, 480}, {320, 2000});
  window->addSubview(s);
  // The content is as wide as the view, so the horizontal half of the drag is dropped.
  s->dragForTests({-50, -50});
  EXPECT_EQ(s->contentOffset(), (kit::Point{0, 50}));

  kit::input::drag({160, 400}, {160, 200});
  EXPECT_EQ(s->contentOffset().y, 250) << "the content follows the finger from touch-down";
  // Gives any throw left by the touch time to end, so that the next part starts from a view at
  // rest.
  lqtest::clock().advance(2);
  EXPECT_FALSE(s->isDecelerating());

  s->setScrollEnabled(false);
  // Taken anew because the settling above may have moved the offset past 250.
  double before = s->contentOffset().y;
  kit::input::drag({160, 400}, {160, 200});
  EXPECT_EQ(s->contentOffset().y, before);
}

// A page of a horizontal pager that scrolls its own content: a drag goes to the nearest of the
// two that scrolls along the drag's main direction.
TEST(ScrollView, NestedScrollViewsHandADragToTheOneThatScrollsItsWay) {
  struct Case {
    const char* name;
    kit::Size pageContent;
    kit::Point from, to;
    // Both offsets are read as the finger lifts. The pager starts at 320, so 240 points to the
    // left make it 560, and 240 to the right make it 80; paging has not settled yet. The view that
    // doesn't take the drag keeps its offset, even when the drag is slanted.
    kit::Point pagerOffset, pageOffset;
  } cases[] = {
      {"sideways over a vertical list", {320, 2000}, {300, 240}, {60, 240}, {560, 0}, {0, 0}},
      {"mostly sideways", {320, 2000}, {300, 240}, {60, 180}, {560, 0}, {0, 0}},
      {"back towards the first page", {320, 2000}, {60, 240}, {300, 240}, {80, 0}, {0, 0}},
      {"down the list", {320, 2000}, {160, 400}, {160, 200}, {320, 0}, {0, 200}},
      {"mostly down the list", {320, 2000}, {160, 400}, {100, 200}, {320, 0}, {0, 200}},
      {"sideways over a page too short to scroll", {320, 480}, {300, 240}, {60, 240}, {560, 0}, {0, 0}},
      {"sideways over a page that scrolls both ways", {640, 2000}, {300, 240}, {60, 240}, {320, 0}, {240, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = lqtest::keyWindow();
    auto pager = makeScrollView({0, 0, 320, 480}, {3 * 320, 480});
    pager->setPagingEnabled(true);
    pager->setContentOffset({320, 0});
    window->addSubview(pager);
    // Placed at x = 320, this is the pager's middle page and fills the window at the starting
    // offset.
    auto page = makeScrollView({320, 0, 320, 480}, c.pageContent);
    pager->addSubview(page);
    // Where the finger lifts: the content has followed it from touch-down.
    kit::input::drag(c.from, c.to);
    EXPECT_EQ(pager->contentOffset(), c.pagerOffset);
    EXPECT_EQ(page->contentOffset(), c.pageOffset);
    // Takes this case's views off the screen before the next case sends its touches.
    window->setHidden(true);
  }
}

TEST(ScrollView, ScrollRectToVisibleAndStatusBarTap) {
  auto s = makeScrollView({0, 0, 320, 480}, {320, 2000});
  auto r = std::make_shared<Recorder>();
  s->setDelegate(r);
  s->scrollRectToVisible({0, 900, 320, 100}, false);
  // Scrolls just far enough to show the rectangle's lower edge: 900 + 100 - 480 = 520.
  EXPECT_EQ(s->contentOffset().y, 520);
  s->scrollRectToVisible({0, 1950, 320, 200}, false);
  // The rectangle ends at 2150, beyond the content, and would need 1670; the limit is 2000 - 480 =
  // 1520.
  EXPECT_EQ(s->contentOffset().y, 1520) << "stays inside the content";
  s->setContentInset({64, 0, 0, 0});
  EXPECT_TRUE(s->scrollToTopForTests());
  lqtest::clock().advance(1);
  // The top is the negated inset, not 0, so the first content line ends up below the inset area.
  EXPECT_EQ(s->contentOffset().y, -64);
  EXPECT_EQ(r->events.back(), "didScrollToTop");
  s->setScrollsToTop(false);
  // The return value tells whether the tap was taken, and with the setting off it is refused.
  EXPECT_FALSE(s->scrollToTopForTests());
}

}  // namespace
