/*
 * Checks that a table view applies row and section changes by moving the cells it already has. The
 * data source keeps the texts and records each row it is asked for. A test holds on to some cell
 * pointers, edits the texts, tells the table the same change, then compares pointers and the
 * recorded requests. The data and the message must agree in their counts, since the last test
 * expects a log line and a full reload when they differ.
 */
#include <gtest/gtest.h>

#include "kit/controls/Label.h"
#include "kit/core/Log.h"
#include "kit/lists/TableView.h"
#include "support/TestEnvironment.h"

namespace {

using kit::IndexPath;

// Rows are texts kept by the test; the table is told about each change as a screen would.
struct Rows : kit::TableViewDataSource, kit::TableViewDelegate {
  std::vector<std::vector<std::string>> data;
  // Grows with each cell request, so a test clears it before a change and then reads which rows
  // that change made the table ask for.
  std::vector<IndexPath> asked;

  int64_t numberOfSectionsInTableView(kit::TableView&) override { return static_cast<int64_t>(data.size()); }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t s) override { return static_cast<int64_t>(data[s].size()); }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const IndexPath& ip) override {
    asked.push_back(ip);
    // Null when no cell is free for reuse, so a new one is made under the same identifier. The
    // text is set in both cases, because a reused cell still carries its old one.
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) {
      cell = kit::make<kit::TableViewCell>();
      cell->initWithStyle(kit::TableViewCellStyle::Default, "row");
    }
    cell->textLabel()->setText(data[ip.section][ip.row]);
    return cell;
  }
};

class TableViewChangesTest : public ::testing::Test {
 protected:
  // Also called by hand in the last test, so it has to restore everything: fresh texts, a new
  // table and an empty request list.
  void SetUp() override {
    // Ten rows of 44 points take 440 of the 568 points, so rows can be added without pushing
    // others off screen.
    rows->data = {{"a0", "a1", "a2", "a3", "a4"}, {"b0", "b1", "b2"}, {"c0", "c1"}};
    table = kit::make<kit::TableView>();
    table->initWithFrame({0, 0, 320, 568});  // every row shows
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->layoutSubviews();
    // The first layout has asked for all ten rows; dropping those requests leaves just the ones a
    // change causes.
    rows->asked.clear();
  }
  std::string textAt(const IndexPath& ip) {
    auto cell = table->cellForRowAtIndexPath(ip);
    return cell ? cell->textLabel()->text() : "<no cell>";
  }
  // Every visible row shows what the data holds there.
  void expectCellsMatchData() {
    // Follows the table's own list of visible rows, so a row missing from that list is not noticed
    // here; the section count below is compared separately.
    for (const auto& ip : table->indexPathsForVisibleRows())
      EXPECT_EQ(textAt(ip), rows->data[ip.section][ip.row]) << ip.description();
    EXPECT_EQ(table->numberOfSections(), static_cast<int64_t>(rows->data.size()));
  }
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<kit::TableView> table;
};

TEST_F(TableViewChangesTest, DeleteKeepsTheOtherCellsAndMovesTheSelection) {
  auto a0 = table->cellForRowAtIndexPath({0, 0});
  auto a3 = table->cellForRowAtIndexPath({0, 3});
  auto b1 = table->cellForRowAtIndexPath({1, 1});
  // Row 3 lies below the row about to be deleted, so the selection has to move to row 2 along with
  // its cell.
  table->selectRowAtIndexPath(IndexPath{0, 3}, false, kit::TableViewScrollPosition::None);
  double heightBefore = table->contentSize().height;

  // The data changes first: by the time the table compares counts, the source must already report
  // four rows.
  rows->data[0].erase(rows->data[0].begin() + 1);
  table->deleteRowsAtIndexPaths({{0, 1}}, kit::TableViewRowAnimation::Automatic);

  EXPECT_TRUE(rows->asked.empty()) << "no visible row is asked for again";
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), a0);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), a3) << "the same cell, one row up";
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 1}), b1);
  // The frame has to move as well as the index path: a3 was at 3 × 44 = 132 and is now at 88.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->frame().y(), 2 * 44);
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
  EXPECT_TRUE(a3->isSelected());
  EXPECT_EQ(table->contentSize().height, heightBefore - 44);
  expectCellsMatchData();
}

TEST_F(TableViewChangesTest, InsertsMovesAndSectionChangesTouchOnlyWhatTheyName) {
  auto b0 = table->cellForRowAtIndexPath({1, 0});
  // c1 sits in the last section and is followed to the end: {2, 1}, then {3, 1} after the section
  // insert, then {2, 1} again after the section delete.
  auto c1 = table->cellForRowAtIndexPath({2, 1});

  rows->data[0].insert(rows->data[0].begin(), "new");
  table->insertRowsAtIndexPaths({{0, 0}});
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{0, 0}})) << "only the new row";
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 0}), b0);

  rows->asked.clear();
  auto b1 = table->cellForRowAtIndexPath({1, 1});
  rows->data[1] = {"b1", "b2", "b0"};  // b0 to the end: the others move up
  // The first path counts rows before the move, the second after it. A move needs no new cell, so
  // nothing is asked for.
  table->moveRowAtIndexPath({1, 0}, {1, 2});
  EXPECT_TRUE(rows->asked.empty());
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 2}), b0);
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 0}), b1);

  rows->asked.clear();
  rows->data.insert(rows->data.begin() + 1, {"s0"});
  table->insertSections({1});
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{1, 0}}));
  EXPECT_EQ(table->cellForRowAtIndexPath({3, 1}), c1) << "the last section moved down by one";

  rows->asked.clear();
  // Section 2 is now the former b section, as s0 took place 1. Its three rows become one, and the
  // reload takes in the new count without any row deletes being told.
  rows->data[2] = {"r0"};
  table->reloadSections({2});
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{2, 0}}));
  EXPECT_EQ(table->cellForRowAtIndexPath({3, 1}), c1);

  rows->asked.clear();
  rows->data.erase(rows->data.begin());
  table->deleteSections({0});
  EXPECT_TRUE(rows->asked.empty());
  EXPECT_EQ(table->cellForRowAtIndexPath({2, 1}), c1);
  expectCellsMatchData();
}

// Traces one section through a batch: a0 a1 a2 a3 a4 becomes first, a0, a1 changed, a2, a4. The
// reload is told as row 1 and appears at row 2, because of the insert above it. a4 loses one place
// and gains one, so it stays at row 4.
TEST_F(TableViewChangesTest, ABatchAppliesOnceIncludingReloadedRows) {
  auto a1 = table->cellForRowAtIndexPath({0, 1});
  auto a4 = table->cellForRowAtIndexPath({0, 4});
  table->beginUpdates();
  rows->data[0][1] = "a1 changed";
  table->reloadRowsAtIndexPaths({{0, 1}});
  rows->data[0].erase(rows->data[0].begin() + 3);
  table->deleteRowsAtIndexPaths({{0, 3}});  // indexes before the batch
  rows->data[0].insert(rows->data[0].begin(), "first");
  table->insertRowsAtIndexPaths({{0, 0}});  // indexes after it
  EXPECT_TRUE(rows->asked.empty()) << "nothing happens inside the batch";
  // Until endUpdates the table still answers with the old layout, although the data has already
  // changed.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), a1);
  table->endUpdates();

  // Sorted because the order in which the table asks for the two rows does not matter here.
  std::sort(rows->asked.begin(), rows->asked.end());
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{0, 0}, {0, 2}})) << "the inserted and the reloaded row";
  EXPECT_EQ(textAt({0, 2}), "a1 changed");
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 4}), a4);
  expectCellsMatchData();

  // A swipe's batch: the last entry of a section deleted and the section reloaded.
  rows->data[2] = {};
  table->beginUpdates();
  // Reloading the whole section covers its fall from two rows to none, so no deleted rows need to
  // be named.
  table->reloadSections({2});
  table->endUpdates();
  EXPECT_EQ(table->numberOfRowsInSection(2), 0);
  expectCellsMatchData();
}

TEST_F(TableViewChangesTest, CountsThatDoNotAddUpAreLoggedAndReloadEverything) {
  // A change whose data and message disagree, with the text expected in the console.
  struct Case {
    const char* name;
    std::function<void(Rows&, kit::TableView&)> change;
    std::string logged;
  };
  std::vector<Case> cases = {
      {"a row removed but an insert told",
       [](Rows& r, kit::TableView& t) {
         // Three rows less one leaves 2, while the insert told to the table would make 4.
         r.data[1].pop_back();
         t.insertRowsAtIndexPaths({{1, 0}});
       },
       "section 1 has 2 rows after the update, 3 before (+1 inserted or moved in, -0 deleted or moved out)"},
      {"a delete not made in the data",
       [](Rows&, kit::TableView& t) {
         // One delete from five rows should leave 4, but the source still reports 5.
         t.deleteRowsAtIndexPaths({{0, 0}});
       },
       "section 0 has 5 rows after the update, 5 before"},
      {"a delete past the end",
       [](Rows&, kit::TableView& t) {
         // Section 2 has rows 0 and 1, so row 9 names nothing; the log must contain the offending
         // path.
         t.deleteRowsAtIndexPaths({{2, 9}});
       },
       "{2, 9}"},
      {"a section added untold",
       [](Rows& r, kit::TableView& t) {
         r.data.push_back({"x"});
         // Even an empty list of rows makes the table compare its counts, which is how the untold
         // fourth section is found.
         t.deleteRowsAtIndexPaths({});
       },
       "4 sections after the update, 3 before"},
  };
  for (const auto& c : cases) {
    // Gives each case its own table and the original texts, since the case before left both
    // changed.
    SetUp();
    kit::ConsoleCaptureForTests console;
    c.change(*rows, *table);
    EXPECT_TRUE(console.contains(c.logged)) << c.name << ": " << ::testing::PrintToString(console.lines());
    // Row {0, 0} stands for a full reload: a change applied in the normal way would not ask for it
    // in any of these cases.
    EXPECT_TRUE(std::count(rows->asked.begin(), rows->asked.end(), IndexPath{0, 0}))
        << c.name << ": every visible row is asked for again";
    expectCellsMatchData();
  }
}

}  // namespace
