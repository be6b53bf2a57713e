/*
 * Checks a collection view against a scripted data source: where items land, which cells exist
 * while scrolling, when a layout is recomputed and how selection is reported. The fixture wires a
 * flow layout, the view and one shared source together, and tests change the source or the layout
 * before asking again. Counts in the source must be followed by reloadData(), while a custom
 * layout's own values must be followed by invalidateLayout(). Expected frames follow from 145 ×
 * 100 items, insets of 10 and a 320 × 480 view.
 */
#include <gtest/gtest.h>

#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "support/TestEnvironment.h"

namespace {

class Cell : public kit::CollectionViewCell {
 public:
  // Counts how often this cell was recycled, so a sum above zero shows that cells came back from
  // the reuse queue.
  void prepareForReuse() override { ++reuses; }
  int reuses = 0;
};

struct Source : kit::CollectionViewDataSource, kit::CollectionViewDelegateFlowLayout {
  // One entry per section holding its item count; the default is a single section of 100 items.
  std::vector<int64_t> items{100};
  int made = 0, asked = 0;
  std::vector<std::string> events;
  // When set, this size applies to row 0 of each section, not just to the first item of the view.
  std::optional<kit::Size> bigFirst;

  int64_t numberOfSectionsInCollectionView(kit::CollectionView&) override { return items.size(); }
  // Indexes without a bounds check, so s must be below items.size().
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t s) override { return items[s]; }
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                  const kit::IndexPath& ip) override {
    // Counts requests for cells, new or recycled, which lets a test bound the work done while
    // scrolling.
    ++asked;
    return cv.dequeueReusableCellWithReuseIdentifier("cell", ip);
  }
  std::shared_ptr<kit::CollectionReusableView> viewForSupplementaryElementOfKind(kit::CollectionView& cv,
                                                                                 const std::string& kind,
                                                                                 const kit::IndexPath& ip) override {
    return cv.dequeueReusableSupplementaryViewOfKind(kind, "header", ip);
  }
  std::optional<kit::Size> sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                  const kit::IndexPath& ip) override {
    if (bigFirst && ip.row == 0) return bigFirst;
    // No answer here leaves the item at the layout's own item size, 145 × 100 in this fixture.
    return std::nullopt;
  }
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) override {
    events.push_back("select " + ip.description());
  }
  void didDeselectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) override {
    events.push_back("deselect " + ip.description());
  }
};

class CollectionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flow = kit::make<kit::CollectionViewFlowLayout>();
    flow->init();
    flow->setItemSize({145, 100});
    flow->setSectionInset({10, 10, 10, 10});
    flow->setHeaderReferenceSize({320, 40});
    cv = kit::make<kit::CollectionView>();
    cv->initWithFrame({0, 0, 320, 480}, flow);
    // The identifiers registered here must match the strings the source dequeues with, "cell" and
    // "header".
    cv->registerClass<Cell>("cell");
    cv->registerClassForSupplementaryViewOfKind<kit::CollectionReusableView>(kit::kCollectionElementKindSectionHeader,
                                                                             "header");
    cv->setDataSource(source);
    cv->setDelegate(source);
  }
  std::shared_ptr<Source> source = std::make_shared<Source>();
  std::shared_ptr<kit::CollectionViewFlowLayout> flow;
  std::shared_ptr<kit::CollectionView> cv;
};

TEST_F(CollectionViewTest, FlowLayoutPlacesLinesAndOnlyVisibleItemsGetCells) {
  auto visible = cv->indexPathsForVisibleItems();
  // Lines start at y = 50 and repeat every 110 points, so the fourth spans 380 to 480 and the
  // fifth starts at 490, out of view.
  EXPECT_EQ(visible.size(), 8u) << "four lines of two fit in 480 points under the header";
  EXPECT_EQ(cv->contentSize(), (kit::Size{320, 40 + 10 + 50 * 100 + 49 * 10 + 10}));
  // Two items fit across because 145 + 10 + 145 fills the 300 points between the insets. Item 3 is
  // the second on the second line: x = 10 + 145 + 10 = 165, y = 50 + 110 = 160.
  EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath({0, 3})->frame, (kit::Rect{165, 160, 145, 100}));
  EXPECT_EQ(cv->visibleSupplementaryViewsOfKind(kit::kCollectionElementKindSectionHeader).size(), 1u);
  // Item 20 is on the eleventh line at y = 1150, far below the view, so it has no cell.
  EXPECT_EQ(cv->cellForItemAtIndexPath({0, 20}), nullptr);

  // Steps of 45 points are shorter than a line, so lines enter and leave gradually. The last
  // offset is 2970.
  for (double y = 0; y < 3000; y += 45) cv->setContentOffset({0, y});
  EXPECT_LE(source->asked - 8, 60 * 2);
  EXPECT_EQ(cv->visibleSupplementaryViewsOfKind(kit::kCollectionElementKindSectionHeader).size(), 0u);
  auto cells = cv->visibleCells();
  // At 2970 the view ends at 3450 and cuts the lines at 2910 and 3350, so five lines of two are
  // showing.
  EXPECT_LE(cells.size(), 10u);
  int reused = 0;
  for (auto& c : cells) reused += std::static_pointer_cast<Cell>(c)->reuses;
  EXPECT_GT(reused, 0);
}

TEST_F(CollectionViewTest, LinesSpreadOrCentreAndTheDelegateSizesItems) {
  // The new counts and the size override take effect through reloadData(), which must come after
  // both.
  source->items = {3, 1};
  source->bigFirst = kit::Size{100, 140};
  cv->reloadData();
  struct Row {
    // In section 0 the first line holds 100 + 145 wide items, and a third would need 410 of 300
    // points. The second item's y is 50 + (140 - 100) / 2 = 70; the third starts at 50 + 140 + 10
    // = 200. Section 0 ends at 310, so section 1's item is at 310 + 40 + 10 = 360.
    kit::IndexPath ip;
    kit::Rect frame;
  } rows[] = {
      {{0, 0}, {10, 50, 100, 140}},     // the taller item sets the line's height
      {{0, 1}, {165, 70, 145, 100}},    // spread to the right edge, centred across the line
      {{0, 2}, {87.5, 200, 145, 100}},  // alone on its line: centred
      {{1, 0}, {110, 360, 100, 140}},   // after the footer-less section 0 and the header of 1
  };
  for (const auto& r : rows)
    EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath(r.ip)->frame, r.frame) << r.ip.description();

  flow->setScrollDirection(kit::CollectionViewScrollDirection::Horizontal);
  source->bigFirst.reset();
  flow->setHeaderReferenceSize({0, 0});
  cv->reloadData();
  // One column of three spread over 460 points: 80 points between items.
  EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath({0, 1})->frame, (kit::Rect{10, 190, 145, 100}));
  EXPECT_EQ(cv->contentSize().height, 480);
}

class ColumnLayout : public kit::CollectionViewLayout {
 public:
  int prepared = 0;
  double rowHeight = 60;
  void prepareLayout() override {
    ++prepared;
    // Rebuilds from empty, otherwise a second preparation would append a duplicate set of rows.
    attrs.clear();
    auto c = collectionView();
    for (int64_t i = 0; i < c->numberOfItemsInSection(0); ++i)
      attrs.push_back(kit::CollectionViewLayoutAttributes::forCell({0, i}, {0, i * rowHeight, 320, rowHeight}));
  }
  // Reads the current rowHeight, while the stored frames keep the height from the last
  // preparation. The two agree again once invalidateLayout() has led to a new prepareLayout().
  kit::Size collectionViewContentSize() override { return {320, attrs.size() * rowHeight}; }
  std::vector<kit::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const kit::Rect& r) override {
    std::vector<kit::CollectionViewLayoutAttributes> out;
    for (auto& a : attrs)
      if (a.frame.intersects(r)) out.push_back(a);
    return out;
  }
  std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const kit::IndexPath& ip) override {
    return ip.row < static_cast<int64_t>(attrs.size()) ? std::optional(attrs[ip.row]) : std::nullopt;
  }
  std::vector<kit::CollectionViewLayoutAttributes> attrs;
};

TEST_F(CollectionViewTest, CustomLayoutsArePreparedOnceAfterEachInvalidation) {
  auto column = kit::make<ColumnLayout>();
  column->init();
  cv->setCollectionViewLayout(column);
  EXPECT_EQ(cv->indexPathsForVisibleItems().size(), 8u);
  cv->setContentOffset({0, 600});
  cv->visibleCells();
  // Scrolling and asking for cells must reuse the stored attributes; a second preparation here
  // would mean the offset change invalidated the layout.
  EXPECT_EQ(column->prepared, 1);
  EXPECT_EQ(cv->contentSize().height, 6000);
  column->rowHeight = 120;
  column->invalidateLayout();
  // With rows of 120, row 4 ends exactly at the offset 600 and merely touches the view, so row 5
  // is the first visible one.
  EXPECT_EQ(cv->indexPathsForVisibleItems().front(), (kit::IndexPath{0, 5}));
  EXPECT_EQ(column->prepared, 2);
  EXPECT_EQ(cv->cellForItemAtIndexPath({0, 5})->frame().y(), 600);
}

TEST_F(CollectionViewTest, SelectionByTapAndByCode) {
  EXPECT_TRUE(cv->tapItemForTests({0, 1}));
  EXPECT_TRUE(cv->tapItemForTests({0, 2}));
  // The section has 100 items, so index 500 is refused and must leave the selection and the events
  // untouched.
  EXPECT_FALSE(cv->tapItemForTests({0, 500}));
  EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<kit::IndexPath>{{0, 2}}));
  EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 2})->isSelected());
  EXPECT_FALSE(cv->cellForItemAtIndexPath({0, 1})->isSelected());
  // Selecting a second item first deselects the previous one, and the delegate hears of it in that
  // order.
  EXPECT_EQ(source->events, (std::vector<std::string>{"select {0, 1}", "deselect {0, 1}", "select {0, 2}"}));
  cv->selectItemAtIndexPath(kit::IndexPath{0, 99}, false, kit::CollectionViewScrollPosition::Bottom);
  EXPECT_EQ(cv->contentOffset().y, 5540 - 480) << "the item's bottom at the view's bottom";
  EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 99})->isSelected());
}

}  // namespace
