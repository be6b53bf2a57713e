/*
 * Tests a paged scroll view whose animations follow the scroll offset instead of time. The first
 * two tests drive single records with performWithPercentage() and read the property back from the
 * view. The others place views on pages, move the offset and check the page count, the records
 * that run, tap paging and the rest notification. SetUp() makes a page 320 wide, so page n starts
 * at offset 320 * n and the progress within it is the remainder divided by 320.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/DRDynamicSlideShow.h"
#include "kit/core/Clock.h"
#include "kit/core/Notification.h"
#include "kit/views/Input.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using Record = DRDynamicSlideShowAnimation;

std::shared_ptr<kit::View> makeView(kit::Rect frame = {0, 0, 100, 100}) {
  auto v = kit::make<kit::View>();
  v->initWithFrame(frame);
  return v;
}

TEST(SlideShowRecord, InterpolatesEachKindComponentByComponent) {
  struct Case {
    const char* name;
    const char* keyPath;
    kit::Value from, to;
    double delay, progress;
    kit::Value expected;
    int32_t kind;
  };
  // A quarter turn with a move by (10, 20). Halfway from the identity the first entry is (1 + 0) /
  // 2 = 0.5, whereas a real turn by 45 degrees would have about 0.707 there.
  const kit::AffineTransform rotation{0, 1, -1, 0, 10, 20};
  // Progress after the delay is stretched over what is left of the page: with delay 0.5 and
  // progress 0.75 the share is (0.75 - 0.5) / (1 - 0.5) = 0.5. Before the delay the from-value is
  // held, which also covers a progress of -1. Above 1 the line simply goes on, so 1.5 between 0
  // and 10 gives 15.
  const Case cases[] = {
      {"number at start is read at single precision", "alpha", 0.1, 1.0, 0, 0, 0.10000000149011612, Record::kNumber},
      {"number halfway", "alpha", 0.0, 1.0, 0, 0.5, 0.5, Record::kNumber},
      {"point", "center", kit::Point{0, 0}, kit::Point{100, 50}, 0, 0.25, kit::Point{25, 12.5}, Record::kPoint},
      {"size", "bounds.size", kit::Size{10, 10}, kit::Size{30, 50}, 0, 0.5, kit::Size{20, 30}, Record::kSize},
      {"rectangle", "frame", kit::Rect{0, 0, 100, 100}, kit::Rect{100, 200, 200, 300}, 0, 0.5,
       kit::Rect{50, 100, 150, 200}, Record::kRect},
      {"transform entry by entry, not by angle", "transform", kit::AffineTransform{}, rotation, 0, 0.5,
       kit::AffineTransform{0.5, 0.5, -0.5, 0.5, 5, 10}, Record::kTransform},
      {"colour without from-value fades from transparent black", "backgroundColor", kit::Value{},
       kit::Color{1, 1, 1, 1}, 0, 0.5, kit::Color{0.5, 0.5, 0.5, 0.5}, Record::kColor},
      {"delay holds the from-value", "alpha", 0.0, 1.0, 0.5, 0.25, 0.0, Record::kNumber},
      {"delay, halfway through the rest", "alpha", 0.0, 1.0, 0.5, 0.75, 0.5, Record::kNumber},
      {"delay, arrives on the next page", "alpha", 0.0, 1.0, 0.5, 1.0, 1.0, Record::kNumber},
      {"no lower clamp below zero progress", "center", kit::Point{10, 10}, kit::Point{20, 20}, 0, -1,
       kit::Point{10, 10}, Record::kPoint},
      {"no upper clamp: extrapolates", "center", kit::Point{0, 0}, kit::Point{10, 10}, 0, 1.5, kit::Point{15, 15},
       Record::kPoint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = makeView();
    auto record = Record::animationForSubview(view, 0, c.keyPath, c.from, c.to, c.delay);
    // The kind is already settled when the record is made, before it is performed.
    EXPECT_EQ(record->valueType, c.kind);
    record->performWithPercentage(c.progress);
    kit::Value got = view->valueForKeyPath(c.keyPath);
    if (auto d = kit::value::as<double>(c.expected)) {
      ASSERT_TRUE(kit::value::as<double>(got));
      EXPECT_DOUBLE_EQ(*kit::value::as<double>(got), *d);
    } else {
      // Exact equality works for the other kinds because values such as 12.5 and 0.5 are held in
      // binary without rounding.
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST(SlideShowRecord, ToValueOfAnotherKindChangesNothing) {
  auto view = makeView();
  Record::animationForSubview(view, 0, "center", kit::Point{0, 0}, kit::Color{1, 0, 0, 1}, 0)->performWithPercentage(1);
  // This is the centre of the default 100 by 100 frame, so not even the from-value {0, 0} was
  // written.
  EXPECT_EQ(view->center(), (kit::Point{50, 50}));
  // The short form reads the from-value from the view when made.
  auto record = Record::animationForSubview(view, 0, "alpha", kit::Value{0.0}, 0);
  // The 0.0 passed above is the to-value; 1.0 is the alpha the new view had at that moment.
  EXPECT_EQ(record->fromValue, kit::Value{1.0});
}

class SlideShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    show = kit::make<DRDynamicSlideShow>();
    show->init();
    show->setFrame({0, 0, 320, 480});
    // The four views get the same frame, and the page number shifts them: on page 3 the x of 10
    // becomes 3 * 320 + 10 = 970.
    for (int page = 0; page < 4; ++page) show->addSubviewOnPage(makeView({10, 20, 100, 100}), page);
  }
  void scrollTo(double x) { show->setContentOffset({x, 0}); }
  std::shared_ptr<DRDynamicSlideShow> show;
};

TEST_F(SlideShowTest, PagesGrowWithTheViewsPlacedAndNeverShrink) {
  EXPECT_EQ(show->numberOfPages(), 4);
  EXPECT_EQ(show->contentSize(), (kit::Size{1280, 0}));
  // A placed view is moved onto its page, behind it a backdrop of the page.
  EXPECT_EQ(show->subviews().back()->frame(), (kit::Rect{970, 20, 100, 100}));
  EXPECT_EQ(show->subviews().front()->frame().size, (kit::Size{320, 480}));

  // The x is 800 + 1280 = 2080, which is 6.5 page widths, so the view lies on page 6 and seven
  // pages are needed.
  auto far = makeView({2.5 * 320 + 1280, 0, 10, 10});
  show->addSubview(far);
  EXPECT_EQ(show->numberOfPages(), 7);
  EXPECT_EQ(show->contentSize().width, 7 * 320);
  show->addSubview(makeView({30, 0, 10, 10}));
  EXPECT_EQ(show->numberOfPages(), 7);
}

TEST_F(SlideShowTest, RecordsFollowTheOffsetForwardAndBack) {
  auto a = makeView();
  auto b = makeView();
  show->addAnimation(Record::animationForSubview(a, 1, "alpha", 1.0, 0.0, 0.5));
  show->addAnimation(Record::animationForSubview(b, 2, "alpha", 1.0, 0.0, 0));
  std::vector<int64_t> reached;
  show->setDidReachPageBlock([&](int64_t p) { reached.push_back(p); });

  // Before any reset, moving within page 0 moves nothing.
  a->setAlpha(0.7);
  scrollTo(100);
  EXPECT_DOUBLE_EQ(a->alpha(), 0.7);

  scrollTo(320);  // page 1 reached: its records start from their from-values
  EXPECT_DOUBLE_EQ(a->alpha(), 1.0);
  scrollTo(320 + 0.25 * 320);
  EXPECT_DOUBLE_EQ(a->alpha(), 1.0);  // still inside the delay
  // The progress is 0.75 and the delay 0.5, so half of the remaining way is done and alpha falls
  // from 1 to 0.5.
  scrollTo(320 + 0.75 * 320);
  EXPECT_DOUBLE_EQ(a->alpha(), 0.5);
  // The jump skips the last quarter of page 1, so a reaches 0 only because crossing into page 2
  // completes the records of page 1.
  scrollTo(640 + 160);  // page 2: page 1 finished at its to-values
  EXPECT_DOUBLE_EQ(a->alpha(), 0.0);
  EXPECT_DOUBLE_EQ(b->alpha(), 0.5);

  scrollTo(639);  // back below page 2: its records return to their from-values, page 1 runs backwards
  EXPECT_DOUBLE_EQ(b->alpha(), 1.0);
  // Progress on page 1 is 319 / 320 = 0.996875. After the delay that is a share of 0.99375, which
  // leaves an alpha of 0.00625.
  EXPECT_NEAR(a->alpha(), 0.0 + (1 - (319.0 / 320 - 0.5) / 0.5), 1e-6);
  // A page is reported when it is entered, in either direction; moves within a page add nothing.
  EXPECT_EQ(reached, (std::vector<int64_t>{1, 2, 1}));
}

TEST_F(SlideShowTest, TapTurnsToTheNextPageOnlyWhileAllowedAndNotOnTheLast) {
  // Simulated taps need a shown window with the slide show in it to land on.
  auto window = kit::make<kit::Window>();
  window->init();
  window->addSubview(show);
  window->makeKeyAndVisible();

  kit::input::tap(kit::Point{160, 240});
  EXPECT_EQ(show->currentPage(), 1);

  show->setScrollsPageOnTap(false);
  EXPECT_FALSE(show->tapGestureRecognizer()->isEnabled());
  kit::input::tap(kit::Point{160, 240});
  // Time passes before the check, so a page turn that was merely delayed would be noticed.
  lqtest::clock().advance(1);
  EXPECT_EQ(show->currentPage(), 1);

  // The last page: its records go back to their from-values and nothing scrolls.
  show->setScrollsPageOnTap(true);
  auto v = makeView();
  show->addAnimation(Record::animationForSubview(v, 3, "alpha", 1.0, 0.0, 0));
  scrollTo(3 * 320);
  // Again a value that is neither end of the record, so the return to 1.0 must come from
  // scrollToNextPage().
  v->setAlpha(0.2);
  show->scrollToNextPage();
  EXPECT_DOUBLE_EQ(v->alpha(), 1.0);
  EXPECT_EQ(show->contentOffset().x, 3 * 320);
}

TEST_F(SlideShowTest, RestNotificationOnlyAfterADeceleration) {
  auto window = kit::make<kit::Window>();
  window->init();
  window->addSubview(show);
  window->makeKeyAndVisible();
  int posted = 0;
  kit::NotificationCenter::defaultCenter().addObserver(this, DRDynamicSlideShow::kRestNotification,
                                                       [&](const kit::Notification&) { ++posted; });
  scrollTo(320);  // programmatic: no rest
  EXPECT_EQ(posted, 0);
  // A leftward drag that still has speed when released; the deceleration that follows must end on
  // a page start, 2 * 320 = 640.
  show->dragForTests({-200, 0}, {-1000, 0});
  // The deceleration runs on the test clock, so the notification can be counted only after this
  // advance.
  lqtest::clock().advance(2);
  EXPECT_EQ(show->contentOffset().x, 640);
  EXPECT_EQ(posted, 1);
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace
