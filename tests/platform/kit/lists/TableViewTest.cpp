/*
 * Checks the basic work of a table view: which cells exist, where rows lie, how selection is
 * settled with the delegate, and how cells are styled, reused and made from registered classes.
 * The source counts requests and new cells and logs selection calls, so the tests can tell reuse
 * from creation and see the order of events. Its counts, heights and redirect are changed by a
 * test before the table lays out or reacts. Most tests call the table directly; one sends touches
 * through a window.
 */
#include <gtest/gtest.h>

#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

class Cell : public kit::TableViewCell {
 public:
  // Counts how often this cell went back into use, which shows that scrolling really recycled it.
  void prepareForReuse() override { ++reuses; }
  int reuses = 0;
  // Written by the source on each request, so a reused cell must show its new row here and not the
  // former one.
  kit::IndexPath shows;
};

struct Source : kit::TableViewDataSource, kit::TableViewDelegate {
  int64_t sections = 3, rows = 40;
  int created = 0, asked = 0;
  std::vector<std::string> events;
  // Has three states: unset lets the tapped row be selected, a path inside selects that row
  // instead, and an outer value with nothing inside refuses the selection.
  std::optional<std::optional<kit::IndexPath>> redirect;
  std::map<kit::IndexPath, double> heights;
  std::vector<kit::IndexPath> deleted;

  int64_t numberOfSectionsInTableView(kit::TableView&) override { return sections; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return rows; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override {
    ++asked;
    // The cast is valid because cells named "row" are made just below, as Cell. A null result
    // stays null through it and leads to a new cell.
    auto cell = std::static_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier("row"));
    if (!cell) {
      ++created;
      cell = kit::make<Cell>();
      cell->initWithStyle(kit::TableViewCellStyle::Default, "row");
    }
    cell->shows = ip;
    return cell;
  }
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override {
    auto it = heights.find(ip);
    // Rows without an entry leave the height to the table, which gives them 44 points in these
    // tests.
    return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
  }
  std::optional<kit::IndexPath> willSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override {
    events.push_back("willSelect " + ip.description());
    return redirect ? *redirect : ip;
  }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override {
    events.push_back("didSelect " + ip.description());
  }
  void didDeselectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override {
    events.push_back("didDeselect " + ip.description());
  }
  void commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle, const kit::IndexPath& ip) override {
    deleted.push_back(ip);
  }
};

class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No layout is run here, so a test can still change the source before the table asks for
    // anything.
    table = kit::make<kit::TableView>();
    table->initWithFrame({0, 0, 320, 568});
    table->setDataSource(source);
    table->setDelegate(source);
  }
  std::shared_ptr<Source> source = std::make_shared<Source>();
  std::shared_ptr<kit::TableView> table;
};

TEST_F(TableViewTest, DequeuesOnlyVisibleCellsAndReusesThemWhileScrolling) {
  EXPECT_EQ(source->asked, 0) << "nothing is asked before the first layout";
  // Asking for the visible rows makes the table lay itself out, which creates the first 13 cells:
  // 568 / 44 is about 12.9.
  auto rows = table->indexPathsForVisibleRows();
  EXPECT_EQ(table->contentSize().height, 3 * 40 * 44);
  ASSERT_EQ(rows.size(), 13u) << "568 points show rows 0 to 12 (the last one in part)";
  EXPECT_EQ(rows.back(), (kit::IndexPath{0, 12}));
  EXPECT_EQ(source->created, 13);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 30}), nullptr) << "a row off screen has no cell";
  auto first = table->cellForRowAtIndexPath({0, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->frame(), (kit::Rect{0, 0, 320, 44}));

  // The steps of 30 points are smaller than a row, so rows leave and enter one at a time. At
  // offset 30 the view covers 30 to 598 and touches rows 0 to 13, so 14 cells are enough for the
  // whole way.
  for (double y = 0; y <= 40 * 44 * 2; y += 30) table->setContentOffset({0, y});
  EXPECT_LE(source->created, 14) << "scrolling reuses the cells that left";
  // The way down passes two sections of 40 rows, so requests exceed 80 although at most 14 cells
  // were made.
  EXPECT_GT(source->asked, 80);
  EXPECT_GT(std::static_pointer_cast<Cell>(first)->reuses, 0);

  table->setContentOffset({0, 44 * 40 + 10});  // section 1, row 0 starts 10 points above the top
  rows = table->indexPathsForVisibleRows();
  EXPECT_EQ(rows.front(), (kit::IndexPath{1, 0}));
  auto cell = table->cellForRowAtIndexPath({1, 1});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->frame().y(), 44 * 41);
  EXPECT_EQ(std::static_pointer_cast<Cell>(cell)->shows, (kit::IndexPath{1, 1}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
  // Content y 1805 is one point into the 42nd row of the table; section 0 holds 40 of them, which
  // leaves row 1 of section 1.
  EXPECT_EQ(table->indexPathForRowAtPoint({10, 44 * 41 + 1}), (kit::IndexPath{1, 1}));
}

TEST_F(TableViewTest, LayoutFollowsHeightsHeadersAndTableViews) {
  source->sections = 2;
  source->rows = 3;
  source->heights[{0, 1}] = 100;
  source->heights[{1, 0}] = 0;
  auto header = kit::make<kit::View>();
  // The width of 10 is replaced by the table's 320, while the height of 50 is kept and moves the
  // rows down.
  header->initWithFrame({0, 0, 10, 50});
  table->setTableHeaderView(header);
  // Without section headers, the positions below are made up of the header view and the row
  // heights alone.
  table->setSectionHeaderHeight(0);
  table->reloadData();
  EXPECT_EQ(header->frame(), (kit::Rect{0, 0, 320, 50}));
  // The shift by -50 turns x into 0, so the expected row starts at y 94, which is 50 for the
  // header view and 44 for row 0.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (kit::Rect{50, 94, 320, 100}.offsetBy(-50, 0)));
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 1}).y(), 50 + 44 + 100 + 44 + 0);
  // The four ordinary rows give 176, the tall one 100 and the header view 50: 326 in all, with
  // nothing for the zero-height row.
  EXPECT_EQ(table->contentSize().height, 50 + 44 * 4 + 100);
  auto visible = table->indexPathsForVisibleRows();
  EXPECT_EQ(std::count(visible.begin(), visible.end(), kit::IndexPath{1, 0}), 0) << "a zero-height row shows no cell";

  // The content is shorter than the 568-point table, so the row cannot reach the top and the
  // offset stops at its maximum.
  table->scrollToRowAtIndexPath({1, 2}, kit::TableViewScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y) << "clamped to the content";
}

TEST_F(TableViewTest, SelectionAsksTheDelegateWhichMayRedirectOrRefuse) {
  EXPECT_EQ(table->tapRowForTests({0, 2}), (kit::IndexPath{0, 2}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
  source->redirect = std::optional<kit::IndexPath>(kit::IndexPath{0, 4});
  EXPECT_EQ(table->tapRowForTests({0, 3}), (kit::IndexPath{0, 4}));
  // The outer value is set and the inner one empty, so the delegate now refuses; row 4 has to stay
  // selected.
  source->redirect = std::optional<kit::IndexPath>();
  EXPECT_EQ(table->tapRowForTests({0, 5}), std::nullopt);
  EXPECT_EQ(table->indexPathForSelectedRow(), (kit::IndexPath{0, 4}));
  // The delegate is asked about the tapped row, {0, 3}, but the selection lands on {0, 4}. The old
  // row is deselected before the new one is reported, and the refused tap leaves nothing but its
  // question.
  EXPECT_EQ(source->events, (std::vector<std::string>{"willSelect {0, 2}", "didSelect {0, 2}", "willSelect {0, 3}",
                                                      "didDeselect {0, 2}", "didSelect {0, 4}", "willSelect {0, 5}"}));
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());

  table->deselectRowAtIndexPath({0, 4}, true);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  table->selectRowAtIndexPath(kit::IndexPath{2, 39}, false, kit::TableViewScrollPosition::Bottom);
  // The last row's bottom edge meets the table's: 5280 - 568 = 4712.
  EXPECT_EQ(table->contentOffset().y, 3 * 40 * 44 - 568);
  EXPECT_TRUE(table->cellForRowAtIndexPath({2, 39})->isSelected());

  EXPECT_TRUE(table->commitEditingForTests({1, 7}));
  EXPECT_EQ(source->deleted, (std::vector<kit::IndexPath>{{1, 7}}));
}

TEST_F(TableViewTest, TapsAndDragsFromTheWindowReachTheTable) {
  auto window = lqtest::keyWindow();
  window->addSubview(table);
  // y 152 lies in row 3, which spans 132 to 176.
  kit::input::tap({100, 44 * 3 + 20});
  EXPECT_EQ(table->indexPathForSelectedRow(), (kit::IndexPath{0, 3}));
  kit::input::drag({100, 500}, {100, 300});
  // Moving the test clock on lets motion after the release run, so the offset is checked as at
  // least the 200 points dragged.
  lqtest::clock().advance(2);
  EXPECT_GE(table->contentOffset().y, 200);
  EXPECT_EQ(table->indexPathForSelectedRow(), (kit::IndexPath{0, 3})) << "a drag selects nothing";
}

TEST_F(TableViewTest, CellStylesHaveTheirLabelsAndTitledSectionsTheirHeaders) {
  auto plain = kit::make<kit::TableViewCell>();
  plain->initWithStyle(kit::TableViewCellStyle::Default, "p");
  plain->textLabel()->setText("设置");
  EXPECT_EQ(plain->detailTextLabel(), nullptr);
  EXPECT_EQ(plain->textLabel()->superview(), plain->contentView());
  // The label keeps 15 points free on each side of the 320-point cell, so it is 290 wide.
  EXPECT_EQ(plain->textLabel()->frame(), (kit::Rect{15, 0, 320 - 30, 44}));
  plain->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
  EXPECT_EQ(plain->contentView()->frame().width(), 320 - kit::TableViewCell::kAccessoryWidth);

  auto subtitle = kit::make<kit::TableViewCell>();
  subtitle->initWithStyle(kit::TableViewCellStyle::Subtitle, "s");
  ASSERT_NE(subtitle->detailTextLabel(), nullptr);
  EXPECT_GT(subtitle->detailTextLabel()->frame().y(), subtitle->textLabel()->frame().y());

  // Adds a title for section 0 and takes everything else from Source.
  struct Titled : Source {
    std::optional<std::string> titleForHeaderInSection(kit::TableView&, int64_t s) override {
      return s == 0 ? std::optional<std::string>("热门城市") : std::nullopt;
    }
  };
  auto titled = std::make_shared<Titled>();
  // The new object takes over both roles before the reload, so counts, cells and titles come from
  // one place.
  table->setDataSource(titled);
  table->setDelegate(titled);
  table->reloadData();
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 22);
  EXPECT_EQ(table->rectForHeaderInSection(1).height(), 0) << "a plain section without a title has no header";
  auto header = table->headerViewForSection(0);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(std::static_pointer_cast<kit::Label>(header->viewWithTag(1))->text(), "热门城市");
  // With no table header view, the first row starts right below the 22-point section header.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y(), 22);
}

TEST_F(TableViewTest, RegisteredClassesAreMadeOnDemand) {
  table->registerClass<Cell>("made");
  // No cell has been used yet, so this one can come only from the registered class. It must carry
  // the identifier, as later reuse depends on it.
  auto a = table->dequeueReusableCellWithIdentifier("made", {0, 0});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->reuseIdentifier(), "made");
  EXPECT_NE(std::dynamic_pointer_cast<Cell>(a), nullptr);
  // An identifier that was never registered gives null, which the sources in these tests take as
  // the sign to make a cell themselves.
  EXPECT_EQ(table->dequeueReusableCellWithIdentifier("unknown"), nullptr);
}

}  // namespace
