/*
 * Exercises a paging view that keeps at most three screens loaded: the current page and its two
 * neighbours. The fixture's data source records each request and hands back one lasting screen per
 * page, while the control delegate records page changes and scroll events. Setting the page count
 * starts the first load; after that, drags, direct page changes, animated moves and auto-play all
 * end by putting the current page back at the resting offset. Animations and the auto-play timer
 * advance only with the fake clock.
 */
#include <gtest/gtest.h>

#include <map>

#include "kit/screens/ViewController.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/VZLazyScrollView.h"

namespace {

constexpr double kWidth = 320, kHeight = 480;

// Keeps one screen per page, as the post pager does, and records every request.
struct Pages {
  std::vector<uint64_t> calls;
  std::map<uint64_t, std::shared_ptr<kit::ViewController>> screens;
  // The returned function holds a pointer to this object, so the Pages must outlive the view using
  // it. A request is logged before the lookup, which makes repeated requests for an already
  // created screen count as well.
  VZLazyScrollView::DataSource source() {
    return [this](uint64_t index) {
      calls.push_back(index);
      // A reference into the map: a first request inserts an empty entry here, and the assignment
      // below fills that same entry for later requests.
      auto& vc = screens[index];
      if (!vc) {
        vc = kit::make<kit::ViewController>();
        vc->init();
      }
      return vc;
    };
  }
};

// Tells the two scroll callbacks apart: the overload with the extra bool arrives for scrolling the
// view does itself, the other one for the user's.
struct Events : VZLazyScrollViewDelegate {
  std::vector<uint64_t> changes;
  int selfDriven = 0, userScrolls = 0;
  void lazyScrollView(VZLazyScrollView&, uint64_t page) override { changes.push_back(page); }
  void lazyScrollViewDidScroll(VZLazyScrollView&, kit::Point) override { ++userScrolls; }
  void lazyScrollViewDidScroll(VZLazyScrollView&, kit::Point, bool) override { ++selfDriven; }
};

class LazyScroll : public ::testing::Test {
 protected:
  // The count is set after the data source and the delegate, since it triggers the first load: set
  // earlier, the requests and the change to page 0 would be missed. The view is not put into a
  // window.
  std::shared_ptr<VZLazyScrollView> make(uint64_t pages, bool circular, uint64_t direction = 0) {
    auto v = kit::make<VZLazyScrollView>();
    v->initWithFrameAndDirection({0, 0, kWidth, kHeight}, direction, circular);
    v->setDataSource(source.source());
    v->setControlDelegate(events);
    v->setNumberOfPages(pages);
    return v;
  }
  // Which page's screen sits in each slot (by the view's offset along the axis).
  std::map<double, uint64_t> slots(const VZLazyScrollView& v) {
    // Adding x and y gives the offset along the paging axis, as the other coordinate is 0 in both
    // directions. Asking for the view only if loaded keeps the lookup itself from creating views.
    std::map<double, uint64_t> out;
    for (const auto& sub : v.subviews())
      for (const auto& [index, vc] : source.screens)
        if (vc->viewIfLoaded() == sub) out[sub->frame().x() + sub->frame().y()] = index;
    return out;
  }
  Pages source;
  std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_F(LazyScroll, FirstPageCountLoadsPageZeroAndItsNeighbours) {
  struct Row {
    uint64_t pages;
    bool circular;
    std::vector<uint64_t> calls;
    std::map<double, uint64_t> slots;
    double offset;
  };
  const double L = kWidth;
  // With more than one page the content is two pages longer than the list and the current page
  // rests at 2L, with the previous at L and the next at 3L. For five pages that is 7L of content
  // with pages 4, 0 and 1 in place. A single page needs no neighbours, so it sits at 0 in content
  // one page long.
  const std::vector<Row> rows = {
      {1, false, {0}, {{0, 0}}, 0},
      {1, true, {0}, {{0, 0}}, 0},
      // Two pages: the re-centring is a scroll event, which moves the other page to the side
      // of the (backward) drag once more.
      {2, false, {0, 1, 1, 1}, {{L, 1}, {2 * L, 0}}, 2 * L},
      {2, true, {0, 1, 1, 1}, {{L, 1}, {2 * L, 0}}, 2 * L},
      {5, false, {0, 4, 1}, {{L, 4}, {2 * L, 0}, {3 * L, 1}}, 2 * L},
      {5, true, {0, 4, 1}, {{L, 4}, {2 * L, 0}, {3 * L, 1}}, 2 * L},
  };
  for (const auto& row : rows) {
    // Empties the recorder in place, so functions handed out by source() would still point to a
    // valid object; the screens of the previous row go too, which keeps slots() from matching old
    // ones.
    source = {};
    events = std::make_shared<Events>();
    auto v = make(row.pages, row.circular);
    SCOPED_TRACE(testing::Message() << row.pages << " pages, circular " << row.circular);
    EXPECT_EQ(source.calls, row.calls);
    EXPECT_EQ(slots(*v), row.slots);
    EXPECT_LE(v->subviews().size(), 3u);
    EXPECT_EQ(v->contentOffset().x, row.offset);
    EXPECT_EQ(v->contentSize().width, row.pages > 1 ? (row.pages + 2) * L : L);
    EXPECT_EQ(v->currentPage(), 0u);
    EXPECT_EQ(events->changes, std::vector<uint64_t>{0});

    // Re-setting the same count or reloading on page 0 asks for nothing.
    source.calls.clear();
    v->setNumberOfPages(row.pages);
    v->reloadData();
    EXPECT_TRUE(source.calls.empty());

    // A page change asks for the page, then its previous and next neighbours.
    if (row.pages > 1) {
      // With two pages, page 0 is both the previous and the next neighbour of page 1, so it is
      // requested twice but takes up only one subview.
      v->setCurrentPage(1);
      const std::vector<uint64_t> change =
          row.pages == 2 ? std::vector<uint64_t>{1, 0, 0} : std::vector<uint64_t>{1, 0, 2};
      EXPECT_EQ(source.calls, change);
      EXPECT_EQ(v->subviews().size(), row.pages == 2 ? 2u : 3u);
    }
  }
}

TEST_F(LazyScroll, PageIndicesWrapAndAnEmptyListAsksForNoPage) {
  auto v = make(5, false);
  EXPECT_EQ(v->pageIndexByAdding(-1, 0), 4);
  EXPECT_EQ(v->pageIndexByAdding(1, 4), 0);
  // Steps longer than the list wrap too: 2 - 7 is -5, which is page 0 of five.
  EXPECT_EQ(v->pageIndexByAdding(-7, 2), 0);

  source.calls.clear();
  v->setNumberOfPages(0);
  EXPECT_TRUE(source.calls.empty()) << "no page of an empty list is requested";
  EXPECT_TRUE(v->subviews().empty());
  EXPECT_EQ(v->currentPage(), VZLazyScrollView::kNoPage);
  EXPECT_EQ(v->pageIndexByAdding(-1, 0), -1) << "with no pages the plain sum";

  // Coming from an empty list counts as a first load again: page 0, then its previous page 2, then
  // its next page 1.
  v->setNumberOfPages(3);
  EXPECT_EQ(source.calls, (std::vector<uint64_t>{0, 2, 1}));
}

TEST_F(LazyScroll, DragsMoveOnOrHoldAtTheEnds) {
  const double L = kWidth;
  {
    auto v = make(5, false);
    // A positive drag pulls the content to the right, towards the previous page. Without circular
    // scrolling page 0 has no page to go back to, although page 4 is loaded in that slot.
    v->dragForTests({L / 2, 0});
    EXPECT_EQ(v->currentPage(), 0u) << "held at the first page";
    EXPECT_EQ(v->contentOffset().x, 2 * L);
    EXPECT_TRUE(v->bounces()) << "bouncing comes back when the finger lifts";
    EXPECT_EQ(events->userScrolls, 0);

    // The drag is 330 points on a 320-point page, enough to reach the next slot; afterwards the
    // neighbours are rebuilt around page 1.
    v->dragForTests({-(L + 10), 0});
    EXPECT_EQ(v->currentPage(), 1u);
    EXPECT_EQ(slots(*v), (std::map<double, uint64_t>{{L, 0}, {2 * L, 1}, {3 * L, 2}}));

    v->setCurrentPage(4);
    v->dragForTests({-L / 2, 0});
    EXPECT_EQ(v->currentPage(), 4u) << "held at the last page";
    EXPECT_EQ(v->contentOffset().x, 2 * L);
  }
  {
    auto v = make(5, true);
    v->dragForTests({L + 10, 0});
    EXPECT_EQ(v->currentPage(), 4u) << "circular: back from page 0 to the last page";
    EXPECT_EQ(v->contentOffset().x, 2 * L);
    v->dragForTests({-(L + 10), 0});
    EXPECT_EQ(v->currentPage(), 0u);
  }
}

TEST_F(LazyScroll, TwoPagesPutTheOtherPageOnTheDraggedSide) {
  const double L = kWidth;
  auto v = make(2, true);
  source.calls.clear();
  // Only 80 of 320 points in four steps, too short to turn the page. With two pages one screen
  // serves both sides, so it has to be moved to the side being revealed, and each move requests it
  // again.
  v->dragForTests({-L / 4, 0}, {}, 4);
  // Every forward scroll event moved page 1 to the right; the release settles back.
  EXPECT_GE(source.calls.size(), 4u);
  for (auto c : source.calls) EXPECT_EQ(c, 1u);
  EXPECT_EQ(v->currentPage(), 0u);
  // Lets the settling end before the next drag starts, so that the two movements do not mix.
  lqtest::clock().advance(1);

  v->dragForTests({-(L + 10), 0});
  EXPECT_EQ(v->currentPage(), 1u);
  lqtest::clock().advance(1);
  v->dragForTests({L + 10, 0});
  EXPECT_EQ(v->currentPage(), 0u);
}

TEST_F(LazyScroll, AnimatedChangesSlideThenSettle) {
  const double L = kWidth;
  auto v = make(5, false);
  events->changes.clear();

  // Going back from page 0 leads to page 4. The target is placed in the slot at L at once, but the
  // current page stays 0 until the slide is over, and the delegate hears one change, to 4.
  v->moveByPages(-1, true);
  EXPECT_TRUE(v->isManualAnimation());
  EXPECT_EQ(v->currentPage(), 0u);
  EXPECT_EQ(slots(*v).at(L), 4u) << "the target comes in on the backward side";
  EXPECT_GT(events->selfDriven, 0);
  lqtest::clock().advance(VZLazyScrollView::kPageAnimationDuration);
  EXPECT_FALSE(v->isManualAnimation());
  EXPECT_EQ(v->currentPage(), 4u) << "also with circular scrolling off";
  EXPECT_EQ(v->contentOffset().x, 2 * L);
  EXPECT_EQ(events->changes, std::vector<uint64_t>{4});

  source.calls.clear();
  v->setPage(4, true);
  EXPECT_FALSE(v->isManualAnimation()) << "to the current page: nothing";
  EXPECT_TRUE(source.calls.empty());

  v->setPage(1, false);
  EXPECT_EQ(v->currentPage(), 1u);

  // A change cut short by the next one still settles, and the view leaves the self-driven state.
  v->setPage(2, true);
  // Starts while the slide to page 2 is still running. One animation length counted from here must
  // be enough to end on page 3 and clear the self-driven flag; a flag left set would make the drag
  // below report as self-driven.
  v->setPage(3, true);
  lqtest::clock().advance(VZLazyScrollView::kPageAnimationDuration);
  EXPECT_EQ(v->currentPage(), 3u);
  EXPECT_FALSE(v->isManualAnimation());
  events->userScrolls = 0;
  v->dragForTests({-20, 0}, {}, 2);
  EXPECT_GT(events->userScrolls, 0) << "later scrolls report as the user's again";
}

TEST_F(LazyScroll, AutoPlayStepsForwardAndWrapsWithAForwardSlide) {
  const double L = kWidth;
  auto v = make(3, false);
  v->setAutoPlay(true);
  // The timer fires at exactly this point, so the slide has begun but the page has not changed
  // yet; it takes one more animation length to reach page 1.
  lqtest::clock().advance(VZLazyScrollView::kDefaultAutoPlayTime);
  EXPECT_TRUE(v->isManualAnimation());
  lqtest::clock().advance(VZLazyScrollView::kPageAnimationDuration);
  EXPECT_EQ(v->currentPage(), 1u);

  v->setCurrentPage(2);
  // The slide after the first firing has used up part of the interval, so only the rest is left
  // until the second. The jump to page 2 in between does not restart the timer.
  lqtest::clock().advance(VZLazyScrollView::kDefaultAutoPlayTime - VZLazyScrollView::kPageAnimationDuration);
  EXPECT_EQ(slots(*v).at(3 * L), 0u) << "page 0 comes in from the forward side";
  lqtest::clock().advance(VZLazyScrollView::kPageAnimationDuration);
  EXPECT_EQ(v->currentPage(), 0u);

  // A drag pauses auto-play while the finger is down; the timer is one timer, restarted.
  v->scrollViewWillBeginDragging(*v);
  EXPECT_EQ(v->timer_autoPlay(), nullptr);
  v->scrollViewDidEndDragging(*v, false);
  ASSERT_NE(v->timer_autoPlay(), nullptr);

  v->setAutoPlay(false);
  EXPECT_EQ(v->timer_autoPlay(), nullptr);
  lqtest::clock().advance(10);
  EXPECT_EQ(v->currentPage(), 0u);
}

TEST_F(LazyScroll, AutoPlayWithOnePageFiresWithoutMovingAndStopsOffWindow) {
  auto single = make(1, false);
  single->setAutoPlay(true);
  source.calls.clear();
  // Long enough for the timer to fire, yet with a single page a firing must neither request a
  // screen nor move.
  lqtest::clock().advance(10);
  EXPECT_EQ(single->currentPage(), 0u);
  EXPECT_TRUE(source.calls.empty());

  auto window = lqtest::keyWindow();
  auto v = make(3, false);
  window->addSubview(v);
  v->setAutoPlay(true);
  // A view that was never in a window does auto-play, as the tests above show; it is leaving one
  // that stops the timer.
  v->removeFromSuperview();
  EXPECT_EQ(v->timer_autoPlay(), nullptr) << "off the window the timer stops";
  lqtest::clock().advance(10);
  EXPECT_EQ(v->currentPage(), 0u);
  window->addSubview(v);
  // A full interval plus the slide: the wait starts afresh when the view returns, and time spent
  // outside does not count.
  lqtest::clock().advance(VZLazyScrollView::kDefaultAutoPlayTime + VZLazyScrollView::kPageAnimationDuration);
  EXPECT_EQ(v->currentPage(), 1u) << "and starts again on it";
  // This fixture has no window of its own, so the key window shown for this test is hidden again
  // here.
  window->setHidden(true);
}

TEST_F(LazyScroll, VerticalViewAndVisibleScreen) {
  // The paging axis is now vertical, so a page is 480 points long: four pages plus two make 6L of
  // content height, while the width stays that of the view. An upward drag moves on.
  const double L = kHeight;
  auto v = make(4, false, VZLazyScrollView::Vertical);
  EXPECT_EQ(v->contentSize(), (kit::Size{kWidth, 6 * L}));
  EXPECT_EQ(v->contentOffset(), (kit::Point{0, 2 * L}));
  v->dragForTests({0, -(L + 10)});
  EXPECT_EQ(v->currentPage(), 1u);
  EXPECT_EQ(v->visibleViewController(), source.screens.at(1));
}

}  // namespace
