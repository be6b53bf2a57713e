/*
 * Drives the swipe view with a recording data source and delegate, and checks which pages it asks
 * for, where its offset comes to rest and which callbacks fire. Swipe builds a 375 by 600 view
 * around a Pages object; a test then scrolls by call or by simulated drag and steps the test clock
 * through the movement. Without an item size a page is as wide as the view, so offset 375 is page
 * 1 and 750 is page 2.
 */
#include <gtest/gtest.h>

#include "kit/core/Clock.h"
#include "kit/views/View.h"
#include "lq/views/SwipeView.h"
#include "support/TestEnvironment.h"

namespace {

// Pages of plain views, recording what the swipe view asked and told.
struct Pages : lq::SwipeViewDataSource, lq::SwipeViewDelegate {
  int64_t count = 3;
  std::optional<kit::Size> itemSize;
  std::vector<int64_t> asked;
  std::vector<std::shared_ptr<kit::View>> offered;  // the reusing view of each ask
  int indexChanges = 0, rests = 0;

  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return count; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView& sv, int64_t index,
                                                std::shared_ptr<kit::View> reusing) override {
    asked.push_back(index);
    offered.push_back(reusing);
    // Handing the offered view straight back keeps the same object in use, which lets a test
    // compare pointers to see the reuse.
    if (reusing) return reusing;
    auto v = kit::make<kit::View>();
    // Without a fixed item size the page fills the swipe view, which therefore needs its frame
    // before it asks for a page.
    const auto size = itemSize.value_or(sv.bounds().size);
    v->initWithFrame({{}, size});
    return v;
  }
  std::optional<kit::Size> swipeViewItemSize(lq::SwipeView&) override { return itemSize; }
  void swipeViewCurrentItemIndexDidChange(lq::SwipeView&) override { ++indexChanges; }
  void swipeViewDidEndDecelerating(lq::SwipeView&) override { ++rests; }
};

struct Swipe {
  std::shared_ptr<Pages> pages = std::make_shared<Pages>();
  std::shared_ptr<lq::SwipeView> view;
  explicit Swipe(int64_t count = 3, std::optional<kit::Size> itemSize = {}) {
    // Count and size are set before the data source is attached, because page 0 has already been
    // asked for by the time this constructor returns.
    pages->count = count;
    pages->itemSize = itemSize;
    view = kit::make<lq::SwipeView>();
    view->initWithFrame({0, 0, 375, 600});
    view->setDelegate(pages);
    view->setDataSource(pages);
  }
};

TEST(SwipeView, PagesAreMadeWhenTheyFirstComeIntoViewAndScrolledAwayOnesAreOfferedBack) {
  Swipe s;
  EXPECT_EQ(s.pages->asked, (std::vector<int64_t>{0})) << "only the page on show";
  auto first = s.view->currentItemView();
  ASSERT_TRUE(first);

  s.view->scrollToPage(2, 0);
  EXPECT_EQ(s.pages->asked, (std::vector<int64_t>{0, 2})) << "a jump skips page 1";
  EXPECT_EQ(s.pages->offered.back(), first) << "page 0's view went out of view and is offered back";
  EXPECT_EQ(s.view->currentItemIndex(), 2);
  EXPECT_EQ(s.view->indexesForVisibleItems(), (std::vector<int64_t>{2}));
}

TEST(SwipeView, ASwipeMovesTheCurrentIndexAndReportsTheRestOnce) {
  Swipe s;
  // The drag covers 250 of the 375 points to the next page; the view has to travel the rest by
  // itself while the clock advances.
  s.view->scrollView()->dragForTests({-250, 0}, {-900, 0});
  lqtest::clock().advance(1);
  EXPECT_EQ(s.view->currentItemIndex(), 1);
  EXPECT_DOUBLE_EQ(s.view->scrollView()->contentOffset().x, 375) << "settles on the page";
  EXPECT_EQ(s.pages->indexChanges, 1);
  EXPECT_EQ(s.pages->rests, 1);
}

TEST(SwipeView, AScrollOnTheClockReportsTheIndexButNoRest) {
  Swipe s;
  s.view->scrollToPage(2, 0.3);
  lqtest::clock().advance(0.1);
  EXPECT_LT(s.view->scrollView()->contentOffset().x, 750) << "still on its way";
  // The two steps add up to 0.35, past the scroll's duration of 0.3, so the end offset is exact:
  // page 2 at 2 x 375 = 750.
  lqtest::clock().advance(0.25);
  EXPECT_DOUBLE_EQ(s.view->scrollView()->contentOffset().x, 750);
  EXPECT_EQ(s.view->currentItemIndex(), 2);
  // A lower bound, since passing page 1 on the way may be reported as a change of its own.
  EXPECT_GE(s.pages->indexChanges, 1);
  EXPECT_EQ(s.pages->rests, 0);

  s.view->setCurrentItemIndex(0);
  EXPECT_EQ(s.view->currentPage(), 0);
  EXPECT_EQ(s.pages->rests, 0);
}

TEST(SwipeView, ATruncatedLastPageLeavesNoEmptySpaceAfterTheLastItem) {
  for (bool truncate : {false, true}) {
    Swipe s(5, kit::Size{100, 600});
    s.view->setAlignment(lq::SwipeViewAlignment::Edge);
    s.view->setTruncateFinalPage(truncate);
    s.view->scrollToItemAtIndex(4, 0);
    // Five items of 100 make 500 points of content. Truncated, the view stops at 500 - 375 = 125;
    // otherwise item 4 goes to the left edge at 4 x 100 = 400.
    EXPECT_DOUBLE_EQ(s.view->scrollView()->contentOffset().x, truncate ? 125 : 400) << truncate;
    // At offset 125 the left edge lies within item 1, so the index cannot be derived from the
    // offset alone when the last page is truncated.
    EXPECT_EQ(s.view->currentItemIndex(), 4) << truncate;
  }
}

TEST(SwipeView, PagingSwipesSettleOnTheTruncatedLastOffsetAndBounceOnlyWhenAsked) {
  // Pages wider than the view, as a pager on a card shows them: 400 points in 375.
  for (bool truncate : {false, true}) {
    Swipe s(3, kit::Size{400, 600});
    s.view->setAlignment(lq::SwipeViewAlignment::Edge);
    s.view->setTruncateFinalPage(truncate);
    auto scroll = s.view->scrollView();
    // Two swipes reach page 2 and the third has no further page to go to, yet it still ends in a
    // rest, hence three rests below.
    for (int i = 0; i < 3; ++i) {
      scroll->dragForTests({-250, 0}, {-900, 0});
      lqtest::clock().advance(1);
    }
    // Three pages of 400 make 1200 points. Page 2 starts at 800, which would leave its last 25
    // points out of view; the truncated offset is 1200 - 375 = 825.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, truncate ? 825 : 800) << truncate;
    EXPECT_EQ(s.view->currentItemIndex(), 2) << truncate;
    EXPECT_EQ(s.pages->rests, 3) << truncate;
  }
  for (bool bounces : {false, true}) {
    Swipe s;
    s.view->setBounces(bounces);
    auto scroll = s.view->scrollView();
    scroll->dragForTests({0, 0});  // a touch that does not move: it rests at once
    EXPECT_EQ(s.pages->rests, 1);
    scroll->dragForTests({80, 0});
    // Dragging right from the first page pulls the offset below zero when bouncing is on and
    // leaves it at zero when it is off. Both cases end at 0 and report one more rest.
    EXPECT_EQ(scroll->contentOffset().x < 0, bounces) << bounces;
    lqtest::clock().advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0) << bounces;
    EXPECT_EQ(s.pages->rests, 2) << bounces;
  }
}

TEST(SwipeView, ReloadAsksForTheVisiblePagesAgain) {
  Swipe s;
  // Drops the ask made during construction, so the list below holds just what the reload causes.
  s.pages->asked.clear();
  s.pages->count = 1;
  s.view->reloadData();
  EXPECT_EQ(s.view->numberOfItems(), 1);
  EXPECT_EQ(s.pages->asked, (std::vector<int64_t>{0}));
  EXPECT_EQ(s.pages->offered.back(), nullptr) << "a reload starts without old views";
}

}  // namespace
