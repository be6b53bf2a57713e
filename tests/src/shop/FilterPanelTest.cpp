// The shop list's filter panel: the marking rule, confirming, and closing by a tap above the panel
// or by dragging it down, with its animations on the manual clock.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/lists/TableView.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "shop/VZDropCell.h"
#include "shop/VZFilterStoreView.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Shows a panel of six rows, where row 0 stands for all shops and rows 1 to 5 are the specific
// filters.
class FilterPanel : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    panel = kit::make<VZFilterStoreView>();
    panel->initWithTitles({"全部店铺", "可预约到店", "可预约上门", "支持团购", "支持红包", "星店"},
                          {"", "tostore@2x", "tohome@2x", "3tag_ka_drop@2x", "3tag_red_drop@2x", "store_star@2x"});
    window->addSubview(panel);
    panel->show();
    // Moves past the opening animation, so that frames and alpha have their final values.
    lqtest::clock().advance(0.4);
  }
  void TearDown() override {
    // Ends any touch still in progress, so that it can't carry over into the next test.
    kit::input::resetTouches();
    lqtest::WindowTest::TearDown();
  }
  // Writes one digit per row, so "100000" means that only row 0 is marked.
  std::string marks() const {
    std::string m;
    for (const auto& item : panel->dropItems()) m += item->selected ? '1' : '0';
    return m;
  }
  // Calls the table's selection handler directly; choosing a marked row again takes its mark away.
  void choose(int64_t row) { panel->didSelectRowAtIndexPath(*panel->tableView(), {0, row}); }
  // The dimming view rests at 0.65, so the limit of 0.6 accepts an open panel but not one well
  // into fading out.
  bool open() const { return !panel->isHidden() && panel->bgView()->alpha() > 0.6; }
  double panelTop() const { return panel->tableView()->frame().origin.y; }

  std::shared_ptr<VZFilterStoreView> panel;
};

TEST_F(FilterPanel, OpensUnderTheBarWithOnlyAllMarked) {
  EXPECT_TRUE(open());
  EXPECT_DOUBLE_EQ(panel->bgView()->alpha(), 0.65);
  // The panel reaches from 76 to the bottom of the window at 667, which makes it 591 high.
  EXPECT_EQ(panel->tableView()->frame(), (kit::Rect{0, 76, 375, 667 - 76}));
  EXPECT_EQ(panel->trangele()->frame(), (kit::Rect{375 - 31, 66, 21, 12}));
  EXPECT_EQ(marks(), "100000");
  auto cell = std::dynamic_pointer_cast<VZDropCell>(panel->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
}

// A specific filter clears row 0, and row 0 clears the specific ones. Taps on 2, 5, 0 and 3 give
// 001000, 001001, 100000 and 000100. Taking away the last mark does not bring row 0 back, so {1,
// 1} ends with none.
TEST_F(FilterPanel, AllAndTheSpecificFiltersAreNeverMarkedTogether) {
  struct Row {
    std::vector<int64_t> taps;
    const char* marks;
  } rows[] = {
      {{3}, "000100"}, {{3, 0}, "100000"}, {{1, 2}, "011000"},       {{1, 2, 4, 5}, "011011"},
      {{0}, "000000"}, {{1, 1}, "000000"}, {{2, 5, 0, 3}, "000100"},
  };
  for (const Row& row : rows) {
    panel->removeFromSuperview();
    // Each case needs a new panel with only row 0 marked, as marks left by the case before would
    // change the result.
    SetUp();
    for (int64_t tap : row.taps) choose(tap);
    EXPECT_EQ(marks(), row.marks) << ::testing::PrintToString(row.taps);
  }
}

TEST_F(FilterPanel, ConfirmHandsOverAtOnceAndClosesOnlyWithABlock) {
  choose(0);  // nothing marked
  panel->sureButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::clock().advance(1);
  EXPECT_TRUE(open()) << "without a block the panel stays";

  std::string handed;
  panel->setSureHandle([&](VZFilterStoreView& view) {
    for (const auto& item : view.dropItems()) handed += item->selected ? '1' : '0';
    EXPECT_FALSE(view.isHidden()) << "called before the closing animation ends";
  });
  panel->sureButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // Checked before the clock moves, which proves that the block ran during the button's action.
  EXPECT_EQ(handed, "000000");
  lqtest::clock().advance(0.25);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(panel->tableView()->frame(), (kit::Rect{375 - 40, 66, 375, 667 - 76})) << "back to its closed frame";

  panel->show();
  lqtest::clock().advance(0.4);
  EXPECT_EQ(marks(), "000000") << "the marks survive closing";
}

// The strip beside the triangle, between 66 and 76, does not count as above the panel: a tap at 70
// leaves it open and one at 60 closes it.
TEST_F(FilterPanel, ATapAboveThePanelClosesItAndOneBesideTheTriangleDoesNot) {
  kit::input::tap({100, 70});
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(open());
  kit::input::tap({100, 60});
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(panel->isHidden());
}

// The panel's top starts at 76 and follows the finger. Moving 44 ends at 120 and springs back, 54
// ends at 130 and closes. The flick ends at only 106, but 30 points in 0.02 seconds is 1500 a
// second, so its speed closes the panel.
TEST_F(FilterPanel, DraggingDownClosesPastTheLimitOrOnAFlickAndElseSpringsBack) {
  struct Row {
    double by;  // how far the finger moves down, and the panel with it
    int steps;
    double duration;  // of the move
    bool closes;
  } rows[] = {
      {44, 20, 1.0, false},  // the panel's top ends at 120
      {54, 20, 1.0, true},   // at 130
      {30, 4, 0.02, true},   // a flick well above 1000 points a second
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.by);
    panel->removeFromSuperview();
    SetUp();
    // Starts well inside the panel, so that the drag begins on it and not on the area above.
    const kit::Point from{187, 400};
    kit::input::drag(from, {from.x, from.y + row.by}, row.steps, row.duration);
    lqtest::clock().advance(0.5);
    EXPECT_EQ(panel->isHidden(), row.closes);
    if (!row.closes) {
      EXPECT_DOUBLE_EQ(panelTop(), 76);
      EXPECT_DOUBLE_EQ(panel->bgView()->alpha(), 0.65);
      EXPECT_DOUBLE_EQ(panel->trangele()->frame().origin.y, 65);
    }
  }
}

}  // namespace
