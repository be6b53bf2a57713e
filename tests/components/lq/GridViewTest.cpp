/*
 * Exercises a scrolling grid through its data source and delegates, which one recording object
 * plays together. The fixture puts a grid in a window, sends touches in window coordinates and
 * advances a test clock past the hold and the animations. Tests then compare the recorded calls,
 * the source's items and the tags of the cells on screen. Since a tag carries the item's number
 * and not its position, it shows which item a cell really displays after reuse, a swap or a
 * removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/core/Clock.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/views/GridView.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Items 0…count−1 of one size; records what the grid asked and told.
struct Items : lq::GridViewDataSource, lq::GridViewActionDelegate, lq::GridViewSortingDelegate {
  std::vector<int> items;
  kit::Size size{70, 70};
  bool deletable = false;
  // Cells created against cells taken back from the grid; together they show whether reuse
  // happens.
  int made = 0, reused = 0;
  std::vector<std::string> log;

  int64_t numberOfItemsInGridView(lq::GridView&) override { return static_cast<int64_t>(items.size()); }
  kit::Size sizeForItemsInGridView(lq::GridView&) override { return size; }
  std::shared_ptr<lq::GridViewCell> cellForItemAtIndex(lq::GridView& grid, int64_t index) override {
    auto cell = grid.dequeueReusableCell();
    if (cell) {
      ++reused;
    } else {
      ++made;
      cell = kit::make<lq::GridViewCell>();
      cell->initWithFrame({{}, size});
    }
    // Set on new and reused cells alike, since a reused one still carries the tag of its former
    // item.
    cell->setTag(items[index]);
    return cell;
  }
  bool canDeleteItemAtIndex(lq::GridView&, int64_t) override { return deletable; }
  void didTapOnItemAtIndex(lq::GridView&, int64_t index) override { log.push_back("tap " + std::to_string(index)); }
  void didTapOnEmptySpace(lq::GridView&) override { log.push_back("empty"); }
  void processDeleteActionForItemAtIndex(lq::GridView&, int64_t index) override {
    log.push_back("delete " + std::to_string(index));
  }
  void didStartMovingCell(lq::GridView&, lq::GridViewCell& cell) override {
    log.push_back("lift " + std::to_string(cell.tag()));
  }
  void didEndMovingCell(lq::GridView&, lq::GridViewCell& cell) override {
    log.push_back("drop " + std::to_string(cell.tag()));
  }
  // The grid reports the swap and the source carries it out; without this the items would keep
  // their old order.
  void exchangeItemAtIndex(lq::GridView&, int64_t a, int64_t b) override {
    std::swap(items[a], items[b]);
    log.push_back("swap " + std::to_string(a) + " " + std::to_string(b));
  }
  void gridViewStartScroll(lq::GridView&) override { log.push_back("hold"); }
  void gridViewEndScroll(lq::GridView&) override { log.push_back("release"); }
};

class GridViewTest : public lqtest::WindowTest {
 protected:
  // A grid as the publish page sets it: four 70-point items a row across `width`, 10 around.
  void make(int count, double width = 320, double height = 400) {
    items = std::make_shared<Items>();
    for (int i = 0; i < count; ++i) items->items.push_back(i);
    grid = kit::make<lq::GridView>();
    grid->initWithFrame({0, 100, width, height});  // below the status bar
    grid->setCenterGrid(false);
    grid->setMinEdgeInsets({10, 10, 10, 10});
    // Three gaps fill what four items and both insets leave: 20/3 at a width of 320, 25 at 375.
    grid->setItemSpacing((width - 4 * 70 - 2 * 10) / 3);
    grid->setActionDelegate(items);
    grid->setSortingDelegate(items);
    grid->setDataSource(items);
    window->addSubview(grid);
    // Lays the grid out now, so that tests can look at cells and counts straight away.
    window->layoutIfNeeded();
  }
  void TearDown() override {
    // Touches are cleared while the window still exists, before the base class tears down.
    kit::input::resetTouches();
    lqtest::WindowTest::TearDown();
  }
  // The middle of an item in window coordinates, which is what the touch functions take.
  kit::Point centre(int64_t index) const {
    const auto f = grid->frameForItemAtIndex(index);
    return grid->convertPoint({f.midX(), f.midY()}, nullptr);
  }
  // Press on one item, hold until it lifts, drag onto a point and let go.
  void dragItem(int64_t from, kit::Point to) {
    const auto start = centre(from);
    const auto id = kit::input::touchDown(start);
    // The finger must rest before it moves, or the item would not lift; the wait after the release
    // lets the cell settle.
    lqtest::clock().advance(0.4);
    for (int step = 1; step <= 5; ++step) {
      kit::input::touchMove(id, {start.x + (to.x - start.x) * step / 5, start.y + (to.y - start.y) * step / 5});
    }
    kit::input::touchUp(id);
    lqtest::clock().advance(0.3);
  }
  // Gives -1 for an item without a cell, which no item number can equal.
  int tagAt(int64_t index) const {
    auto cell = grid->cellForItemAtIndex(index);
    return cell ? cell->tag() : -1;
  }

  std::shared_ptr<Items> items;
  std::shared_ptr<lq::GridView> grid;
};

TEST_F(GridViewTest, RowsTakeAsManyItemsAsTheSpacingAndInsetsAllow) {
  struct Case {
    double width;
    int count;
    int64_t perRow;
    double contentHeight;
  };
  // Heights are insets, rows and gaps: four items give 10+70+10 = 90, a fifth adds a row of 70 and
  // a gap of 20/3, and nine at width 375 need 20+210+50 = 280. An empty grid has no height, not
  // even its insets.
  for (const Case& c : {Case{320, 0, 4, 0}, Case{320, 4, 4, 90}, Case{320, 5, 4, 90 + 70 + 20.0 / 3},
                        Case{375, 9, 4, 20 + 3 * 70 + 2 * 75.0 / 3}}) {
    make(c.count, c.width);
    SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.count << " items");
    EXPECT_EQ(grid->itemsPerRow(), c.perRow);
    EXPECT_NEAR(grid->contentSize().height, c.contentHeight, 1e-9);
    if (c.count > 4) {
      const auto f = grid->frameForItemAtIndex(4);
      EXPECT_DOUBLE_EQ(f.minX(), 10) << "not centred: the second row starts at the inset";
      EXPECT_NEAR(grid->frameForItemAtIndex(3).maxX(), c.width - 10, 1e-9) << "the row ends at the right inset";
    }
    // The next case adds its own grid to the same window, so this one has to go.
    grid->removeFromSuperview();
  }
}

TEST_F(GridViewTest, OnlyItemsInViewHaveCellsAndScrolledAwayOnesAreReused) {
  make(40, 320, 200);
  // Rows start at 10, 86.7 and 163.3; the fourth would start at 240, below the 200-point view.
  EXPECT_EQ(items->made, 12) << "three rows of four meet a 200-point view";
  EXPECT_FALSE(grid->cellForItemAtIndex(20));
  // Item 20 is in the sixth row, from about 393 to 463, so at offset 400 it is partly in view,
  // while the first row ended at 80.
  grid->setContentOffset({0, 400});
  EXPECT_TRUE(grid->cellForItemAtIndex(20));
  EXPECT_FALSE(grid->cellForItemAtIndex(0));
  EXPECT_GT(items->reused, 0) << "cells scrolled away fill the new rows";
  EXPECT_EQ(tagAt(20), 20);
}

TEST_F(GridViewTest, TapsReachTheItemOrTheEmptySpace) {
  make(5);
  kit::input::tap(centre(4));
  // The second row ends near 157, so this point lies inside the grid but on no item.
  kit::input::tap(grid->convertPoint({300, 300}, nullptr));
  EXPECT_EQ(items->log, (std::vector<std::string>{"tap 4", "empty"}));
}

TEST_F(GridViewTest, DroppingOneItemOnAnotherSwapsThemAndHoldsScrollingMeanwhile) {
  make(5);
  dragItem(0, centre(2));
  // Lift and drop log the item's number, swap logs positions. Scrolling is held before the lift
  // and released after the drop.
  EXPECT_EQ(items->log, (std::vector<std::string>{"hold", "lift 0", "swap 0 2", "drop 0", "release"}));
  EXPECT_EQ(items->items, (std::vector<int>{2, 1, 0, 3, 4}));
  EXPECT_EQ(tagAt(0), 2);
  EXPECT_EQ(tagAt(2), 0);
  EXPECT_EQ(grid->cellForItemAtIndex(2)->frame(), grid->frameForItemAtIndex(2)) << "the dropped item settles in place";
  EXPECT_TRUE(grid->isScrollEnabled());

  items->log.clear();
  // Item 1 was not part of the swap, so position and number still agree here.
  dragItem(1, grid->convertPoint({300, 300}, nullptr));
  EXPECT_EQ(items->log, (std::vector<std::string>{"hold", "lift 1", "drop 1", "release"})) << "dropped on nothing";
  EXPECT_EQ(grid->cellForItemAtIndex(1)->frame(), grid->frameForItemAtIndex(1)) << "back in its place";
}

TEST_F(GridViewTest, ALastTileThatMayNotSwapNeitherLiftsNorTakesADrop) {
  make(5);
  grid->setLastTileSwappable(false);
  // The last tile as the target: the drag starts on a movable item but must change nothing.
  dragItem(1, centre(4));
  EXPECT_EQ(items->items, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(tagAt(4), 4);
  items->log.clear();
  dragItem(4, centre(0));
  EXPECT_EQ(items->log, std::vector<std::string>{}) << "the last tile is not lifted";

  // The same drag as before now swaps, which shows that the flag alone held it back.
  grid->setLastTileSwappable(true);
  dragItem(4, centre(0));
  EXPECT_EQ(items->items, (std::vector<int>{4, 1, 2, 3, 0}));
}

TEST_F(GridViewTest, RemovingAnItemMovesTheLaterOnesUpAndDeleteButtonsShowOnlyWhileEditing) {
  make(5);
  items->deletable = true;
  EXPECT_TRUE(grid->cellForItemAtIndex(0)->deleteButton()->isHidden());
  grid->setEditing(true);
  auto button = grid->cellForItemAtIndex(1)->deleteButton();
  ASSERT_FALSE(button->isHidden());
  auto hit = kit::input::tap(button);
  EXPECT_EQ(hit, button);
  EXPECT_EQ(items->log, (std::vector<std::string>{"delete 1"})) << "the button's tap is not also an item tap";

  // The source changes first and the grid is told after, so that the count it asks for matches the
  // cells it keeps.
  items->items.erase(items->items.begin() + 1);
  grid->removeObjectAtIndex(1, true);
  lqtest::clock().advance(0.5);
  EXPECT_EQ(grid->numberOfItems(), 4);
  // Items 0, 2, 3, 4 remain, so position 1 shows item 2 and position 3 shows item 4.
  EXPECT_EQ(tagAt(1), 2);
  EXPECT_EQ(tagAt(3), 4);
  EXPECT_EQ(grid->cellForItemAtIndex(3)->frame(), grid->frameForItemAtIndex(3));
  EXPECT_NEAR(grid->contentSize().height, 90, 1e-9) << "one row again";
}

}  // namespace
