/*
 * Checks where the waterfall layout places items, headers and footers by comparing its frames with
 * positions worked out by hand. A Sections object is both data source and layout delegate, and
 * Laid connects it to a layout and a collection view with insets and gaps of 6 points. A test
 * fills the sections, calls prepare and then reads frames; the order matters, since frames are
 * computed from the sections as they stand at that call. The last test turns to the grid view,
 * which brings its own layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "kit/lists/CollectionView.h"
#include "lq/views/WaterfallGridView.h"
#include "lq/views/WaterfallLayout.h"
#include "support/TestEnvironment.h"

namespace {

// Sections of items with fixed sizes; the per-section values are answered when given.
struct Sections : kit::CollectionViewDataSource, lq::WaterfallLayoutDelegate {
  // An empty optional leaves the choice to the layout: a section without a column count gets two
  // columns, and one without an inset gets the 6 points set in Laid. The sizes are natural sizes,
  // from which the layout keeps the proportions rather than the width.
  struct Section {
    std::vector<kit::Size> sizes;
    std::optional<int64_t> columns;
    std::optional<kit::EdgeInsets> inset;
    std::optional<double> header, footer;
  };
  std::vector<Section> sections;

  int64_t numberOfSectionsInCollectionView(kit::CollectionView&) override {
    return static_cast<int64_t>(sections.size());
  }
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t s) override {
    // The index is used without a range check, so the sections must not shrink between prepare and
    // a later question from the view or the layout.
    return static_cast<int64_t>(sections[static_cast<size_t>(s)].sizes.size());
  }
  kit::Size sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&, const kit::IndexPath& ip) override {
    return sections[static_cast<size_t>(ip.section)].sizes[static_cast<size_t>(ip.row)];
  }
  std::optional<int64_t> columnCountForSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t s) override {
    return sections[static_cast<size_t>(s)].columns;
  }
  std::optional<kit::EdgeInsets> insetForSectionAtIndex(kit::CollectionView&, lq::WaterfallLayout&,
                                                        int64_t s) override {
    return sections[static_cast<size_t>(s)].inset;
  }
  std::optional<double> heightForHeaderInSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t s) override {
    return sections[static_cast<size_t>(s)].header;
  }
  std::optional<double> heightForFooterInSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t s) override {
    return sections[static_cast<size_t>(s)].footer;
  }
};

// Holds shared ownership of data, layout and view together, so they live as long as the test's
// local variable.
struct Laid {
  std::shared_ptr<Sections> data = std::make_shared<Sections>();
  std::shared_ptr<lq::WaterfallLayout> layout;
  std::shared_ptr<kit::CollectionView> view;

  explicit Laid(double width, bool floors = true) {
    layout = kit::make<lq::WaterfallLayout>();
    layout->init();
    // With a width of 375, two columns share 375 - 12 - 6 = 357 points, or 178.5 each. Flooring
    // makes that 178; without it the half point stays.
    layout->setFloorsColumnWidth(floors);
    layout->setSectionInset({6, 6, 6, 6});
    layout->setMinimumColumnSpacing(6);
    layout->setMinimumInteritemSpacing(6);
    layout->setDelegate(data);
    view = kit::make<kit::CollectionView>();
    view->initWithFrame({0, 0, width, 667}, layout);
    view->setDataSource(data);
  }
  // Calls prepareLayout directly, so the frames can be read at once without waiting for the view
  // to lay itself out. Call it again after changing the sections.
  void prepare() {
    view->reloadData();
    layout->prepareLayout();
  }
  // Dereferences the attributes without a check, so the item must exist in the prepared layout.
  kit::Rect item(int64_t s, int64_t i) { return layout->layoutAttributesForItemAtIndexPath({s, i})->frame; }
};

TEST(WaterfallLayout, ItemsGoToTheShortestColumnLeftmostOnATieAtEveryScreenWidth) {
  struct Row {
    // rightX is inset + column + gap: 6 + 178 + 6 = 190 at width 375. The point lost by flooring
    // the two columns therefore ends up at the right edge, which gets 7 points instead of 6, and
    // does not widen the gap.
    double width, column, rightX;
  };
  // Heights 100, 50, 80, 30, 60 with 6-point gaps: 0 left (tie), 1 right, 2 right (62 < 112),
  // 3 left (112 < 148), 4 left again (a tie at 148).
  const double ys[] = {6, 6, 62, 112, 148};
  const bool left[] = {true, false, false, true, true};
  for (const Row& row : {Row{320, 151, 163}, Row{375, 178, 190}, Row{414, 198, 210}}) {
    Laid laid(row.width);
    // The items are given exactly as wide as the column, so their heights are used unscaled and
    // the hand-computed rows hold at each of the three widths.
    laid.data->sections = {
        {{{row.column, 100}, {row.column, 50}, {row.column, 80}, {row.column, 30}, {row.column, 60}}}};
    laid.prepare();
    EXPECT_DOUBLE_EQ(laid.layout->itemWidthInSectionAtIndex(0), row.column) << row.width;
    for (int64_t i = 0; i < 5; ++i) {
      auto f = laid.item(0, i);
      EXPECT_DOUBLE_EQ(f.origin.x, left[i] ? 6 : row.rightX) << row.width << " item " << i;
      EXPECT_DOUBLE_EQ(f.origin.y, ys[i]) << row.width << " item " << i;
      EXPECT_DOUBLE_EQ(f.size.width, row.column) << row.width << " item " << i;
    }
    auto content = laid.layout->collectionViewContentSize();
    EXPECT_DOUBLE_EQ(content.width, row.width);
    EXPECT_DOUBLE_EQ(content.height, 214) << "longest column 208 plus the bottom inset";
  }
}

TEST(WaterfallLayout, ItemHeightFollowsTheColumnWhenTheGivenWidthDiffers) {
  Laid laid(375, false);  // columns of 178.5
  laid.data->sections = {{{{100, 50}, {178.5, 40}, {0, 33}}}};
  laid.prepare();
  // The height is scaled by column width over given width: 50 x 178.5 / 100 = 89.25. The second
  // item already has the column's width, so its 40 stays as it is.
  EXPECT_DOUBLE_EQ(laid.item(0, 0).size.height, 89.25);
  EXPECT_DOUBLE_EQ(laid.item(0, 1).size.height, 40);
  EXPECT_DOUBLE_EQ(laid.item(0, 2).size.height, 33) << "no width: the height as given";
}

// The Home tab: a one-column section under a header, then a two-column section with a footer.
TEST(WaterfallLayout, SectionsOfOneAndTwoColumnsStackWithTheirHeadersAndFooters) {
  Laid laid(375, false);
  // One column spans 375 - 12 = 363 points and two columns get 178.5 each, so again no item is
  // scaled and the heights can be added up directly.
  laid.data->sections = {
      {{{363, 150}, {363, 90}}, 1, kit::EdgeInsets{0, 6, 6, 6}, 40.0, std::nullopt},
      {{{178.5, 200}, {178.5, 100}, {178.5, 50}}, 2, kit::EdgeInsets{6, 6, 6, 6}, 30.0, 44.0},
  };
  laid.prepare();
  auto header0 =
      laid.layout->layoutAttributesForSupplementaryViewOfKind(kit::kCollectionElementKindSectionHeader, {0, 0});
  ASSERT_TRUE(header0);
  EXPECT_EQ(header0->frame, (kit::Rect{0, 0, 375, 40}));
  // The section's top inset is 0, so the first item touches the header's lower edge at 40. It ends
  // at 190, and the 6-point gap puts the next one at 196.
  EXPECT_EQ(laid.item(0, 0), (kit::Rect{6, 40, 363, 150}));
  EXPECT_EQ(laid.item(0, 1), (kit::Rect{6, 196, 363, 90}));
  // A section that gives no footer height has no footer attributes at all, rather than a footer of
  // height 0.
  EXPECT_FALSE(
      laid.layout->layoutAttributesForSupplementaryViewOfKind(kit::kCollectionElementKindSectionFooter, {0, 0}));
  // Section 0 ends at 286 + 6; section 1's header, inset, items.
  auto header1 =
      laid.layout->layoutAttributesForSupplementaryViewOfKind(kit::kCollectionElementKindSectionHeader, {1, 0});
  EXPECT_EQ(header1->frame, (kit::Rect{0, 292, 375, 30}));
  // Header 1 ends at 292 + 30 = 322, and the top inset of 6 gives 328. The second column starts at
  // 6 + 178.5 + 6 = 190.5.
  EXPECT_EQ(laid.item(1, 0), (kit::Rect{6, 328, 178.5, 200}));
  EXPECT_EQ(laid.item(1, 1), (kit::Rect{190.5, 328, 178.5, 100}));
  // The left column ends at 528 and the right one at 428, so the third item goes right, at 428 + 6
  // = 434.
  EXPECT_EQ(laid.item(1, 2), (kit::Rect{190.5, 434, 178.5, 50}));
  auto footer1 =
      laid.layout->layoutAttributesForSupplementaryViewOfKind(kit::kCollectionElementKindSectionFooter, {1, 0});
  // The footer follows the longest column, not the last item: 528 plus the bottom inset is 534.
  // Its 44 points bring the content height to 578.
  EXPECT_EQ(footer1->frame, (kit::Rect{0, 534, 375, 44}));
  EXPECT_DOUBLE_EQ(laid.layout->collectionViewContentSize().height, 578);
}

TEST(WaterfallLayout, RectangleQueriesEqualAPlainScan) {
  Laid laid(375);
  // The fixed seed gives the same heights on each run with the same standard library, so a
  // mismatch can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> height(40, 400);
  Sections::Section one, two;
  one.header = 50.0;
  // Three columns share 363 - 12 = 351 points, 117 each. The items are given 100 wide, so they are
  // scaled too: a height of 400 becomes 468.
  two.columns = 3;
  two.footer = 20.0;
  for (int i = 0; i < 700; ++i) one.sizes.push_back({178, static_cast<double>(height(random))});
  for (int i = 0; i < 300; ++i) two.sizes.push_back({100, static_cast<double>(height(random))});
  laid.data->sections = {one, two};
  laid.prepare();
  const double total = laid.layout->collectionViewContentSize().height;
  // The rectangles cover the top, middle and end of the content, a 10 by 3 sliver inside the right
  // column, a strip wholly above the content that must match nothing, and the full content.
  for (kit::Rect rect :
       {kit::Rect{0, 0, 375, 667}, kit::Rect{0, total / 2, 375, 667}, kit::Rect{0, total - 300, 375, 667},
        kit::Rect{200, 5000, 10, 3}, kit::Rect{0, -100, 375, 50}, kit::Rect{0, 0, 375, total}}) {
    // The category is kept next to the index path because a header and an item can share the path
    // {0, 0}.
    std::vector<std::pair<int, kit::IndexPath>> fast, scan;
    for (const auto& a : laid.layout->layoutAttributesForElementsInRect(rect))
      fast.push_back({static_cast<int>(a.representedElementCategory), a.indexPath});
    for (const auto& a : laid.layout->allAttributesForTests())
      if (a.frame.intersects(rect)) scan.push_back({static_cast<int>(a.representedElementCategory), a.indexPath});
    // Sorting takes the order of the answer out of the comparison. Duplicates still show, as they
    // make the lists differ in length.
    std::sort(fast.begin(), fast.end());
    std::sort(scan.begin(), scan.end());
    EXPECT_EQ(fast, scan) << "rect at y " << rect.origin.y;
  }
}

TEST(WaterfallGrid, ColumnWidthIsRoundedDownAndAHeaderLeavesAGapUnlessEmptySpace) {
  // The grid comes with 6-point insets and gap by itself: (375 - 18) / 2 = 178.5, floored to 178.
  for (auto [width, column] : {std::pair{320.0, 151.0}, {375.0, 178.0}, {414.0, 198.0}}) {
    auto grid = kit::make<lq::WaterfallGridView>();
    grid->initWithFrame({0, 0, width, 600});
    EXPECT_DOUBLE_EQ(grid->colWidth(), column) << width;
  }
  auto grid = kit::make<lq::WaterfallGridView>();
  grid->initWithFrame({0, 0, 375, 600});
  auto header = kit::make<kit::View>();
  // The width of 10 differs from the grid's, so the stretching to 375 can be seen. The height of
  // 80 goes into the layout's top inset: 80 + 6 = 86, or 80 alone once the gap is dropped.
  header->initWithFrame({0, 0, 10, 80});
  grid->setHeaderView(header);
  EXPECT_DOUBLE_EQ(grid->waterfallLayout()->sectionInset().top, 86);
  grid->setIsEmptySpace(true);
  EXPECT_DOUBLE_EQ(grid->waterfallLayout()->sectionInset().top, 80);
  EXPECT_DOUBLE_EQ(header->frame().size.width, 375) << "the header spans the grid";
}

}  // namespace
