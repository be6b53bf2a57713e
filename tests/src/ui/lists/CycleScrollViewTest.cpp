/*
 * Drives a looping pager through its scroll view and a fake clock. The fixture builds a pager that
 * records the indices it fetches and the taps it reports, and tags every fetched view so that the
 * tests can read back which page sits in which slot. The scroll view holds three slots and rests
 * on the middle one. Scrolling to an outer slot changes the current page and rebuilds the slots
 * around it, so the tests turn pages by setting the offset, by dragging or by letting the timer
 * run.
 */
#include <gtest/gtest.h>

#include "kit/core/Make.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/CycleScrollView.h"

namespace {

constexpr double kWidth = 320;

class Pager : public lqtest::WindowTest {
 protected:
  // The page count goes in last because setting it is what fetches the pages: without a fetch
  // block at that moment nothing would be built. The blocks capture the fixture, which therefore
  // has to outlive the pager.
  std::shared_ptr<CycleScrollView> make(long count, double interval = 5) {
    auto p = kit::make<CycleScrollView>();
    p->initWithFrame({0, 0, kWidth, 150}, interval);
    p->setFetchContentViewAtIndex([this](long index) {
      asked.push_back(index);
      auto v = kit::make<kit::View>();
      v->initWithFrame({0, 0, kWidth, 150});
      v->setTag(100 + index);
      return v;
    });
    p->setTapActionBlock([this](long index) { tapped.push_back(index); });
    window->addSubview(p);
    p->setTotalPagesCount([count] { return count; });
    return p;
  }
  // Undoes the tag of 100 + index set in make, giving the page indices in subview order, which is
  // left to right.
  static std::vector<long> slots(const CycleScrollView& p) {
    std::vector<long> out;
    for (auto& v : p.scrollView()->subviews()) out.push_back(v->tag() - 100);
    return out;
  }

  std::vector<long> asked;
  std::vector<long> tapped;
};

TEST_F(Pager, WrapsOneTwoAndManyPages) {
  struct Row {
    long count;
    std::vector<long> start, afterNext, afterPrevious;
  };
  // Slots read previous, current, next. With five pages, page 0 has 4 on its left and 1 on its
  // right; with two pages the other page fills both sides; a single page fills all three.
  const Row rows[] = {
      {1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {2, {1, 0, 1}, {0, 1, 0}, {1, 0, 1}},
      {5, {4, 0, 1}, {0, 1, 2}, {4, 0, 1}},
  };
  for (const Row& row : rows) {
    auto p = make(row.count);
    EXPECT_EQ(slots(*p), row.start) << row.count;
    EXPECT_EQ(p->scrollView()->contentOffset().x, kWidth);
    EXPECT_EQ(p->scrollView()->subviews()[2]->frame().x(), 2 * kWidth);
    p->scrollView()->setContentOffset({2 * kWidth, 0});
    EXPECT_EQ(slots(*p), row.afterNext) << row.count;
    p->scrollView()->setContentOffset({0, 0});
    EXPECT_EQ(slots(*p), row.afterPrevious) << row.count;
    EXPECT_EQ(p->currentPageIndex(), 0);
    // The same offset works twice in a row because the pager has gone back to the middle slot in
    // between.
    p->scrollView()->setContentOffset({0, 0});
    EXPECT_EQ(p->currentPageIndex(), row.count - 1) << "back from the first page is the last";
    p->removeFromSuperview();
  }
}

TEST_F(Pager, TimerMovesOnePagePerIntervalAndPausesWhileDragging) {
  auto p = make(3);
  lqtest::clock().advance(4.9);
  EXPECT_EQ(p->currentPageIndex(), 0) << "the first move comes one interval after loading";
  // The clock now stands at 5.4 s, so each further 5 s step crosses exactly one firing: those at
  // 10 s and 15 s.
  lqtest::clock().advance(0.5);
  EXPECT_EQ(p->currentPageIndex(), 1);
  lqtest::clock().advance(5);
  EXPECT_EQ(p->currentPageIndex(), 2);
  lqtest::clock().advance(5);
  EXPECT_EQ(p->currentPageIndex(), 0) << "past the last page comes the first";

  p->scrollViewWillBeginDragging(*p->scrollView());
  lqtest::clock().advance(20);
  EXPECT_EQ(p->currentPageIndex(), 0) << "no moves while the finger is down";
  p->scrollViewDidEndDragging(*p->scrollView(), false);
  lqtest::clock().advance(4.9);
  EXPECT_EQ(p->currentPageIndex(), 0);
  lqtest::clock().advance(0.5);
  EXPECT_EQ(p->currentPageIndex(), 1) << "resumed one full interval after lifting";

  // A real drag of more than half a page turns one page.
  p->scrollView()->dragForTests({-0.6 * kWidth, 0});
  // The drag covers 192 of 320 points. One second lets the page settle but is too short for the
  // timer to add a move of its own.
  lqtest::clock().advance(1);
  EXPECT_EQ(p->currentPageIndex(), 2);
  EXPECT_EQ(p->scrollView()->contentOffset().x, kWidth);
}

TEST_F(Pager, TapsCountsAndTheWindow) {
  auto p = make(5);
  kit::input::tap(p);
  EXPECT_EQ(tapped, std::vector<long>{0});
  p->setTapActionBlock(nullptr);
  kit::input::tap(p);
  EXPECT_EQ(tapped, std::vector<long>{0});

  // A smaller count keeps the index inside it.
  p->scrollView()->setContentOffset({0, 0});
  EXPECT_EQ(p->currentPageIndex(), 4);
  // Forgets the fetches made for five pages, so the loop below checks only those made under the
  // count of two, where the old index 4 no longer exists.
  asked.clear();
  p->setTotalPagesCount([] { return 2L; });
  EXPECT_EQ(p->currentPageIndex(), 0);
  for (long index : asked) EXPECT_LT(index, 2);

  // Out of its window the pager stops; back in, it moves again one interval later.
  p->removeFromSuperview();
  lqtest::clock().advance(30);
  EXPECT_EQ(p->currentPageIndex(), 0);
  window->addSubview(p);
  lqtest::clock().advance(5.5);
  EXPECT_EQ(p->currentPageIndex(), 1);

  // No pages, no fetch block, no interval: nothing is built and nothing moves.
  auto empty = make(0);
  EXPECT_TRUE(empty->scrollView()->subviews().empty());
  // This pager has neither a fetch block nor an interval, so a count of three alone must not build
  // a slot or start a timer.
  auto blind = kit::make<CycleScrollView>();
  blind->initWithFrame({0, 0, kWidth, 150}, 0);
  EXPECT_FALSE(blind->animationTimer());
  blind->setTotalPagesCount([] { return 3L; });
  EXPECT_TRUE(blind->scrollView()->subviews().empty());
  lqtest::clock().advance(30);
  EXPECT_EQ(blind->currentPageIndex(), 0);
}

}  // namespace
