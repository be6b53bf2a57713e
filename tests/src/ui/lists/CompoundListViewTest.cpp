/*
 * Exercises a drop-down panel with two linked columns: a row chosen on the left decides which
 * group the right column lists, and a row chosen on the right hides the panel and then reports the
 * pair. The fixture shows the panel in a window, collects the reports and drives the animations
 * with the fake clock. Showing and hiding take one animation duration even when asked not to
 * animate, so a test has to advance the clock before it reads final frames or reports. The cases
 * cover what is drawn as chosen, the correction of indices that do not fit the data, and closing
 * through the backdrop.
 */
#include <gtest/gtest.h>

#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/lists/VZListCell.h"

namespace {

using Strings = std::vector<std::string>;

// One report of the panel: both row indices with their texts. The defaulted comparison lets whole
// lists of reports be compared.
struct Choice {
  int64_t left;
  std::string leftItem;
  int64_t right;
  std::string rightItem;
  bool operator==(const Choice&) const = default;
};

class CompoundList : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    // The frame is 400 high and the columns 264, which leaves 136 below them for the backdrop. The
    // width of 320 is split into two columns of 160.
    panel = VZCompoundListView::compoundListViewWithDataSourceForLeft(left, right, {0, 100, 320, 400}, 264);
    panel->setDidSelectedRightItemBlock([this](int64_t l, const std::string& li, int64_t r, const std::string& ri) {
      choices.push_back({l, li, r, ri});
    });
    panel->showInView(window, false);
    // Lets the opening animation finish, so that each test starts from a fully open panel.
    lqtest::clock().advance(VZCompoundListView::kAnimationDuration);
  }

  // Which rows each column draws as chosen.
  std::vector<int64_t> chosen(const std::shared_ptr<kit::TableView>& table) {
    std::vector<int64_t> out;
    for (int64_t r = 0; r < table->numberOfRowsInSection(0); ++r) {
      auto cell = std::dynamic_pointer_cast<VZListCell>(table->cellForRowAtIndexPath({0, r}));
      if (cell && cell->isSelected()) out.push_back(r);
    }
    return out;
  }
  Strings rightTexts() {
    Strings out;
    for (int64_t r = 0; r < panel->rightTableView()->numberOfRowsInSection(0); ++r) {
      auto cell = std::dynamic_pointer_cast<VZListCell>(panel->rightTableView()->cellForRowAtIndexPath({0, r}));
      // A row without a cell yields "?" instead of being dropped, so the list keeps its length and
      // the comparison fails visibly.
      out.push_back(cell ? cell->textLbl()->text() : "?");
    }
    return out;
  }
  void tapLeft(int64_t r) { panel->leftTableView()->tapRowForTests({0, r}); }
  void tapRight(int64_t r) { panel->rightTableView()->tapRowForTests({0, r}); }

  Strings left = {"全城", "朝阳区", "海淀区"};
  // Group i belongs to left row i. The last group is shorter on purpose: right row 2 exists in the
  // first two groups but not in the third.
  VZCompoundListView::Groups right = {{"全部", "国贸", "三里屯"}, {"全部", "望京", "双井"}, {"全部", "中关村"}};
  std::shared_ptr<VZCompoundListView> panel;
  std::vector<Choice> choices;
};

TEST_F(CompoundList, LayoutAndFirstChoice) {
  EXPECT_EQ(panel->leftTableView()->frame(), (kit::Rect{0, 0, 160, 264}));
  EXPECT_EQ(panel->rightTableView()->frame(), (kit::Rect{160, 0, 160, 264}));
  EXPECT_EQ(panel->bottomAlphaView()->frame(), (kit::Rect{0, 264, 320, 136}));
  EXPECT_EQ(panel->backgroundColor(), kit::Color::blackColor().withAlpha(0.5));
  EXPECT_EQ(chosen(panel->leftTableView()), std::vector<int64_t>{0});
  EXPECT_EQ(chosen(panel->rightTableView()), std::vector<int64_t>{0}) << "made with data: 0 and 0";
  EXPECT_EQ(rightTexts(), (Strings{"全部", "国贸", "三里屯"}));
  // The entries of the first group without "全部", joined by a space.
  EXPECT_EQ(panel->allHotBusinessAreaString(), "国贸 三里屯");
}

TEST_F(CompoundList, RightChoiceIsDrawnOnlyUnderItsOwnLeftRow) {
  // The initial choice is the pair 0 and 0. Moving to left row 1 lists another group, so right row
  // 0 there is not the chosen one and nothing is drawn.
  tapLeft(1);
  EXPECT_EQ(chosen(panel->leftTableView()), std::vector<int64_t>{1});
  EXPECT_EQ(rightTexts(), (Strings{"全部", "望京", "双井"}));
  EXPECT_TRUE(chosen(panel->rightTableView()).empty());
  EXPECT_TRUE(choices.empty()) << "a left tap reports nothing";

  tapRight(2);
  EXPECT_TRUE(choices.empty()) << "reported once the panel has hidden";
  EXPECT_TRUE(panel->showingInSuperView());
  lqtest::clock().advance(VZCompoundListView::kAnimationDuration);
  EXPECT_FALSE(panel->showingInSuperView());
  EXPECT_EQ(choices, (std::vector<Choice>{{1, "朝阳区", 2, "双井"}}));
  EXPECT_EQ(panel->leftTableView()->frame().height(), 264) << "columns restored for the next show";

  panel->showInView(window, true);
  lqtest::clock().advance(VZCompoundListView::kAnimationDuration);
  // Browsing the left column does not alter the pair chosen before, 1 and 2: under left row 0 no
  // right row is drawn, and on return to row 1 its row 2 is drawn again.
  tapLeft(0);
  EXPECT_TRUE(chosen(panel->rightTableView()).empty());
  tapLeft(0);
  EXPECT_EQ(chosen(panel->leftTableView()), std::vector<int64_t>{0}) << "tapping the chosen left row changes nothing";
  tapLeft(1);
  EXPECT_EQ(chosen(panel->rightTableView()), std::vector<int64_t>{2});

  tapRight(2);
  lqtest::clock().advance(VZCompoundListView::kAnimationDuration);
  EXPECT_EQ(choices.size(), 2u) << "the same choice again is reported again";
  EXPECT_EQ(choices.back(), (Choice{1, "朝阳区", 2, "双井"}));
}

TEST_F(CompoundList, ResetCorrectsIndicesAgainstTheChosenGroup) {
  struct Row {
    const char* name;
    int64_t left, right;
    int64_t leftSelected, rightSelected;
    std::vector<int64_t> drawnRight;
  };
  // A left index out of range becomes 0, while the right index is checked against the group then
  // chosen. For -1 and 2 that is group 0 with three entries, so 2 is kept but not drawn, because
  // it was meant for another left row. For 2 and 2 the group has two entries, so the right index
  // becomes -1, although there are three groups.
  const std::vector<Row> rows = {
      {"both in range", 1, 2, 1, 2, {2}},    {"left out of range: row 0, no right row drawn", -1, 2, 0, 2, {}},
      {"left past the end", 7, 1, 0, 1, {}}, {"right past the chosen group (3 groups, 2 entries)", 2, 2, 2, -1, {}},
      {"right negative", 0, -3, 0, -1, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    panel->resetDataSourceForLeft(left, right, row.left, row.right);
    EXPECT_EQ(panel->leftSelectedIndex(), row.leftSelected);
    EXPECT_EQ(panel->rightSelectedIndex(), row.rightSelected);
    EXPECT_EQ(chosen(panel->leftTableView()), std::vector<int64_t>{row.leftSelected});
    EXPECT_EQ(chosen(panel->rightTableView()), row.drawnRight);
  }

  // Data that changes while the panel hides is read as it is then; out of range reads -1.
  panel->resetDataSourceForLeft(left, right, 0, 0);
  tapRight(2);
  // The tap was on "三里屯", row 2 of the old group. The report is put together when the hiding ends,
  // so it carries the new indices 0 and 0 with their texts.
  panel->resetDataSourceForLeft({"全城"}, {{"全部"}}, 0, 0);
  lqtest::clock().advance(VZCompoundListView::kAnimationDuration);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0], (Choice{0, "全城", 0, "全部"}));

  panel->resetDataSourceForLeft({}, {});
  EXPECT_EQ(panel->leftTableView()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(panel->rightTableView()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(panel->allHotBusinessAreaString(), "");
  // Two left rows but a single group: choosing row 1 must give an empty right column rather than
  // read past the end of the groups.
  panel->resetDataSourceForLeft({"a", "b"}, {{"x"}});
  panel->leftTableView()->tapRowForTests({0, 1});
  EXPECT_EQ(panel->rightTableView()->numberOfRowsInSection(0), 0) << "a left row without a group";
}

TEST_F(CompoundList, BackdropAsksTheOwnerAndShowAlwaysAnimates) {
  panel->tapToHide();
  EXPECT_TRUE(panel->showingInSuperView()) << "no callback: stays open";
  int asked = 0;
  // With a callback set, a tap on the backdrop calls it once and leaves the panel open; closing is
  // a separate call, made below.
  panel->setDidHiddenAtTapBottomArea([&] { ++asked; });
  panel->tapToHide();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(panel->showingInSuperView()) << "the owner closes it";

  panel->hideWithAnimated(false);
  EXPECT_TRUE(panel->showingInSuperView()) << "hidden only once the animation has run";
  lqtest::clock().advance(VZCompoundListView::kAnimationDuration);
  EXPECT_FALSE(panel->showingInSuperView());

  auto other = kit::make<kit::View>();
  other->initWithFrame({0, 0, 320, 568});
  window->addSubview(other);
  // The panel can move to another parent between shows; both the view hierarchy and the panel's
  // own record of its parent have to follow.
  panel->showInView(other, false);
  EXPECT_EQ(panel->superview(), other);
  EXPECT_EQ(panel->superView(), other);
  EXPECT_EQ(panel->backgroundColor(), kit::Color::blackColor().withAlpha(0.5));
  // The presentation value is the height on screen at this moment of the animation. It is 0 at the
  // start, and a full duration later the frame is back at 264.
  auto shownHeight = panel->leftTableView()->layer()->presentationValueForKeyPath("bounds.size.height");
  EXPECT_EQ(shownHeight, kit::Value(0.0)) << "columns grow from nothing, animated even when asked not to";
  lqtest::clock().advance(VZCompoundListView::kAnimationDuration);
  EXPECT_EQ(panel->leftTableView()->frame().height(), 264);
}

}  // namespace
