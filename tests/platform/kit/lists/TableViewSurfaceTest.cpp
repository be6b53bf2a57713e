/*
 * Drives a table view inside a window with simulated taps and drags, and checks what is drawn and
 * what reaches the delegate. Covered are headers and footers that stick, the delete button shown
 * by a swipe, swipes inside a paging scroll view, and the index strip at the right edge. The
 * source is set up first, then show() builds the window and table around it. Most expected
 * positions follow from 22-point headers and 44-point rows.
 */
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewIndex.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using kit::IndexPath;

// Three titled sections of twenty rows.
struct Sections : kit::TableViewDataSource, kit::TableViewDelegate {
  std::vector<std::string> titles{"", "A", "C"};
  bool footers = false;
  std::vector<std::string> index;
  // While unset, the table uses its own title for the delete button.
  std::optional<std::string> deleteTitle;
  std::vector<IndexPath> committed, selectedRows;
  // Stands in for the delegate's answer to an index entry. Without a function the answer is
  // nullopt, and the table goes by the entry's position.
  std::function<std::optional<int64_t>(const std::string&, int64_t)> sectionFor;

  int64_t numberOfSectionsInTableView(kit::TableView&) override { return static_cast<int64_t>(titles.size()); }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 20; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const IndexPath& ip) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) {
      cell = kit::make<kit::TableViewCell>();
      cell->initWithStyle(kit::TableViewCellStyle::Default, "row");
    }
    cell->textLabel()->setText(ip.description());
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(kit::TableView&, int64_t s) override { return titles[s]; }
  std::optional<std::string> titleForFooterInSection(kit::TableView&, int64_t s) override {
    return footers ? std::optional<std::string>("end " + titles[s]) : std::nullopt;
  }
  std::vector<std::string> sectionIndexTitlesForTableView(kit::TableView&) override { return index; }
  std::optional<int64_t> sectionForSectionIndexTitle(kit::TableView&, const std::string& title, int64_t i) override {
    if (sectionFor) return sectionFor(title, i);
    return std::nullopt;
  }
  // Row 1 of each section refuses editing, which gives the swipe tests a row that must not open.
  std::optional<bool> canEditRowAtIndexPath(kit::TableView&, const IndexPath& ip) override { return ip.row != 1; }
  void commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle, const IndexPath& ip) override {
    // Only records the row and removes nothing, so row counts stay the same after a commit.
    committed.push_back(ip);
  }
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(kit::TableView&,
                                                                               const IndexPath&) override {
    return deleteTitle;
  }
  void didSelectRowAtIndexPath(kit::TableView&, const IndexPath& ip) override { selectedRows.push_back(ip); }
};

class TableViewSurfaceTest : public ::testing::Test {
 protected:
  // Builds a new window and table on each call but keeps the source, so titles, footers and the
  // index have to be set before it. A test may call it several times, as the header cases do.
  void show(kit::TableViewStyle style, kit::Rect frame = {0, 0, 320, 480}) {
    window = kit::make<kit::Window>();
    window->init();
    window->makeKeyAndVisible();
    // The table starts at the window's top edge: the status bar, which takes taps there, is hidden.
    kit::Application::sharedApplication().setStatusBarHidden(true);
    table = kit::make<kit::TableView>();
    table->initWithFrame(frame, style);
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    table->layoutSubviews();
  }
  // The drawn header's top, or -1 when the section shows none.
  double headerY(int64_t s) {
    // A section out of view has no header view, and -1 cannot be mistaken for a position these
    // tests expect.
    auto v = table->headerViewForSection(s);
    return v ? v->frame().y() : -1;
  }
  // Converting to a null view gives window coordinates, which are what the tap and drag helpers
  // take.
  kit::Point windowPoint(const std::shared_ptr<kit::View>& v, kit::Point p) { return v->convertPoint(p, nullptr); }
  // Clears touch state so that one test's gestures cannot affect the next.
  void TearDown() override { kit::input::resetTouches(); }

  std::shared_ptr<Sections> source = std::make_shared<Sections>();
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::TableView> table;
};

// Plain sections are 22 + 20 × 44 = 902 points high; grouped ones 18 + 880 + 18 = 916.
TEST_F(TableViewSurfaceTest, PlainHeadersStickUntilTheirSectionPushesThemGroupedOnesScroll) {
  struct Case {
    kit::TableViewStyle style;
    double inset, offset;
    std::vector<double> headers;  // drawn y per section, -1 for none
  };
  const auto plain = kit::TableViewStyle::Plain, grouped = kit::TableViewStyle::Grouped;
  // A plain header sits at the visible top until its section's end pushes it. Section 0 ends at
  // 902, so its header can go no lower than 902 - 22 = 880: at offset 870 it is still at 870, at
  // 890 it is held at 880. At 1799 section 1, ending at 1804, holds its header at 1782 while the
  // next one shows at 1804. With an inset of 64, offset 436 puts the visible top at 500.
  std::vector<Case> cases = {
      {plain, 0, 0, {0, -1, -1}},       {plain, 0, 100, {100, -1, -1}},
      {plain, 0, 870, {870, 902, -1}},  {plain, 0, 890, {880, 902, -1}},  // pushed up by the end of its section
      {plain, 0, 1000, {-1, 1000, -1}}, {plain, 0, 1804 - 5, {-1, 1804 - 22, 1804}},
      {plain, 64, 436, {500, 902, -1}},  // under the inset
      {grouped, 0, 0, {0, -1, -1}},     {grouped, 0, 100, {-1, -1, -1}},
      {grouped, 0, 600, {-1, 916, -1}},
  };
  for (const auto& c : cases) {
    show(c.style);
    // The inset is set before the offset, because the place where a header sticks depends on both.
    table->setContentInset({c.inset, 0, 0, 0});
    table->setContentOffset({0, c.offset});
    for (int64_t s = 0; s < 3; ++s)
      EXPECT_EQ(headerY(s), c.headers[s]) << "style " << int(c.style) << " offset " << c.offset << " section " << s;
  }

  source->footers = true;
  show(plain);
  auto footer = table->footerViewForSection(0);
  ASSERT_NE(footer, nullptr);
  // In the content the footer belongs at 22 + 880 = 902, below the visible 480 points, so it is
  // held at 458. At offset 600 the view reaches down to 1080 and the footer takes its own place.
  EXPECT_EQ(footer->frame().y(), 480 - 22) << "the footer sticks to the bottom";
  table->setContentOffset({0, 600});
  EXPECT_EQ(table->footerViewForSection(0)->frame().y(), 902) << "then scrolls with its section";
}

TEST_F(TableViewSurfaceTest, TapsFollowTheDrawnHeader) {
  show(kit::TableViewStyle::Plain);
  table->setContentOffset({0, 100});
  auto header = table->headerViewForSection(0);
  // Window y 10 is content y 110, where row 2 begins, but the stuck header covers 100 to 122 and
  // must take the touch.
  auto hit = kit::input::tap({160, 10});
  ASSERT_NE(hit, nullptr);
  // The touch may land on the header itself or on a view directly inside it.
  EXPECT_TRUE(hit == header || hit->superview() == header) << "the stuck header is on top";
  EXPECT_TRUE(source->selectedRows.empty()) << "the row under the header is not selected";
  kit::input::tap({160, 30});  // content y 130: row 2
  EXPECT_EQ(source->selectedRows, (std::vector<IndexPath>{{0, 2}}));
}

TEST_F(TableViewSurfaceTest, SwipeRevealsOneDeleteButtonThatCommitsOnce) {
  show(kit::TableViewStyle::Plain);
  // Gives 132, the middle of row 2, which spans 110 to 154.
  double rowMid = 22 + 44 * 2 + 22;  // row {0, 2}
  kit::input::drag({300, rowMid}, {100, rowMid});
  ASSERT_EQ(table->indexPathForSwipedRowForTests(), (IndexPath{0, 2}));
  auto cell = table->cellForRowAtIndexPath({0, 2});
  auto button = cell->deleteConfirmationButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->titleForState(kit::ControlStateNormal), "删除");
  // The button's width depends on its title, so it is measured here and reused for the positions
  // below and for the longer title at the end.
  double width = button->frame().width();
  EXPECT_GT(width, 30);
  EXPECT_EQ(button->frame(), (kit::Rect{320 - width, 0, width, 44}));
  EXPECT_EQ(cell->contentView()->frame().x(), -width) << "the content slid left";
  EXPECT_EQ(button->backgroundColor(), kit::Color::hex(0xFF3B30));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->contentView()->frame().x(), 0) << "other rows stay";
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_TRUE(source->selectedRows.empty());

  kit::input::tap(button);
  // A second tap on the place where the button was, at the right end of the row, must not commit
  // again.
  kit::input::tap(windowPoint(cell, {320 - width / 2, 22}));
  EXPECT_EQ(source->committed, (std::vector<IndexPath>{{0, 2}})) << "one commit";
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), std::nullopt);

  // Hidden without committing or selecting: a tap elsewhere, a scroll, a swipe on another row.
  source->committed.clear();
  source->selectedRows.clear();
  kit::input::drag({300, rowMid}, {100, rowMid});
  ASSERT_TRUE(table->indexPathForSwipedRowForTests());
  // y 286 falls on row 6. The tap is used up by hiding the button, so that row is not selected
  // either.
  kit::input::tap({160, 22 + 44 * 6});
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), std::nullopt);
  EXPECT_EQ(cell->deleteConfirmationButton(), nullptr);
  EXPECT_EQ(cell->contentView()->frame().x(), 0);

  kit::input::drag({300, rowMid}, {100, rowMid});
  ASSERT_TRUE(table->indexPathForSwipedRowForTests());
  table->setContentOffset({0, 30});
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), std::nullopt) << "a scroll hides it";
  // Back to the top, since rowMid is a window position and matches row 2 only at offset 0.
  table->setContentOffset({0, 0});

  kit::input::drag({300, rowMid}, {100, rowMid});
  // This swipe is on row 4, two rows further down. It closes row 2 without opening its own row; a
  // further swipe would be needed for that.
  kit::input::drag({300, rowMid + 44 * 2}, {100, rowMid + 44 * 2});
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), std::nullopt) << "a swipe on another row only hides it";
  EXPECT_TRUE(source->committed.empty());
  EXPECT_TRUE(source->selectedRows.empty());

  // Rows that cannot be edited show nothing; a short drag springs back; a custom title.
  kit::input::drag({300, 22 + 44 + 22}, {100, 22 + 44 + 22});
  // y 88 lies in row 1, which spans 66 to 110 and which the source refuses to edit.
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), std::nullopt);
  // Just 20 points to the left, against 200 in the other swipes, which is too little to leave the
  // button open.
  kit::input::drag({300, rowMid}, {280, rowMid}, 10, 1.0);
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), std::nullopt);
  source->deleteTitle = "删除这一条记录";
  kit::input::drag({300, rowMid}, {100, rowMid});
  ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
  EXPECT_EQ(cell->deleteConfirmationButton()->titleForState(kit::ControlStateNormal), "删除这一条记录");
  EXPECT_GT(cell->deleteConfirmationButton()->frame().width(), width);
}

TEST_F(TableViewSurfaceTest, OnAPageOfAPagerRowsKeepTheirSwipesAndOtherSidewaysDragsPage) {
  show(kit::TableViewStyle::Plain);
  // Content 640 points wide in a 320-point frame makes two pages, with the table filling the
  // first. Both views want sideways drags, so the row's editability decides who gets them.
  auto pager = kit::make<kit::ScrollView>();
  pager->initWithFrame({0, 0, 320, 480});
  pager->setContentSize({640, 480});
  pager->setPagingEnabled(true);
  window->addSubview(pager);
  pager->addSubview(table);
  double rowMid = 22 + 44 * 2 + 22;  // row {0, 2}
  kit::input::drag({300, rowMid}, {100, rowMid});
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), (IndexPath{0, 2}));
  // The row took the swipe, so the pager must not have moved at all.
  EXPECT_EQ(pager->contentOffset().x, 0);
  kit::input::tap({160, 22 + 44 * 6});                         // hides the button
  kit::input::drag({300, 22 + 44 + 22}, {100, 22 + 44 + 22});  // row {0, 1} cannot be edited
  EXPECT_EQ(table->indexPathForSwipedRowForTests(), std::nullopt);
  // The pager has followed the finger for the whole 200 points, from x 300 to x 100.
  EXPECT_EQ(pager->contentOffset().x, 200);
}

TEST_F(TableViewSurfaceTest, SectionIndexBringsTheChosenSectionUnderTheInset) {
  source->titles = {"", "服务", "A", "B", "C", "D"};
  source->index = {kit::kTableViewIndexSearch, "服务"};
  // With the two entries above, the letters start at entry 2: "A" is 2, "C" is 4 and "Z" is 27.
  for (char c = 'A'; c <= 'Z'; ++c) source->index.push_back(std::string(1, c));
  // The first section titled as the entry, else the top.
  source->sectionFor = [this](const std::string& title, int64_t) -> std::optional<int64_t> {
    for (size_t s = 0; s < source->titles.size(); ++s)
      if (source->titles[s] == title) return static_cast<int64_t>(s);
    return 0;
  };
  show(kit::TableViewStyle::Plain, {0, 0, 375, 667});
  table->setContentInset({64, 0, 0, 0});
  table->setSectionIndexColor(kit::Color::hex(0xFF4770));
  table->setSectionIndexBackgroundColor(kit::Color::white(1, 0.6));
  // With an inset of 64, offset -64 is the resting position at the top, with the content starting
  // right below the inset.
  table->setContentOffset({0, -64});
  auto index = table->sectionIndexViewForTests();
  ASSERT_NE(index, nullptr);
  // Under the inset at the right edge, widened so that "服务" is not cut.
  const double width = index->preferredWidth();
  EXPECT_GT(width, kit::TableViewIndex::kWidth);
  // The strip's height is what the inset leaves, 667 - 64 = 603.
  EXPECT_EQ(index->frame(), (kit::Rect{375 - width, 0, width, 667 - 64}));
  // Takes the middle of an entry's rectangle and converts it to a window point, so taps still hit
  // when the entries are spaced differently.
  auto entry = [&](int64_t i) { return windowPoint(index, {7, index->rectForEntry(i).midY()}); };

  kit::input::tap(entry(2 + 2));  // "C"
  double sectionC = table->rectForSection(4).y();
  // The offset stays 64 short of the section's top, so the section begins below the inset rather
  // than behind it.
  EXPECT_EQ(table->contentOffset().y, sectionC - 64);
  EXPECT_EQ(headerY(4), sectionC) << "its header right under the inset";
  EXPECT_TRUE(source->selectedRows.empty());

  for (int64_t i : {0, 2 + 25}) {  // the search entry, "Z" without a section
    // Moves away from the top first; otherwise a tap that did nothing could pass for one that went
    // to section 0.
    table->setContentOffset({0, 500});
    kit::input::tap(entry(i));
    EXPECT_EQ(table->contentOffset().y, -64) << "entry " << i << " goes to section 0";
  }
  // Ends on entry 5, "D", which is section 5; the section under the finger at the end is the one
  // that counts.
  kit::input::drag(entry(2), entry(2 + 3), 6, 0.3);  // a drag from "A" to "D"
  EXPECT_EQ(table->contentOffset().y, table->rectForSection(5).y() - 64);

  // There are six sections, 0 to 5, so 99 names none and the offset must stay where it was.
  source->sectionFor = [](const std::string&, int64_t) -> std::optional<int64_t> { return 99; };
  table->setContentOffset({0, 500});
  kit::input::tap(entry(3));
  EXPECT_EQ(table->contentOffset().y, 500) << "a section out of range is ignored";
  source->sectionFor = nullptr;
  // Without an answer from the source, entry 3 leads to section 3.
  kit::input::tap(entry(3));
  EXPECT_EQ(table->contentOffset().y, table->rectForSection(3).y() - 64) << "by default the entry's own position";
}

}  // namespace
