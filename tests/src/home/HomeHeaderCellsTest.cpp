/*
 * Checks the frames, pictures and taps of the two kinds of cell at the top of Home: the row of
 * five entries and the activity tiles. The entries take their icons either from local files or,
 * given a theme of five ids, from the picture service, so the theme has to be set before the cell
 * is configured. The tiles choose their picture view, margins and dividers from section, row, type
 * and grid size, which the tests pass in through one helper. Tests with pictures start their own
 * answers first and wait for the loads.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "CellPictures.h"
#include "home/VZHomeFiveEntryCell.h"
#include "home/VZIndexActiveCell.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/images/WebImageManager.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZBannerItem.h"
#include "service/session/VZThemeManager.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using homecells::picturesLoaded;
using homecells::solidPng;

// ---- the five entries

class FiveEntries : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
  }
  std::shared_ptr<VZHomeFiveEntryCell> make() {
    // The width is read from the current screen, so a test that wants another size must set the
    // screen before calling this.
    auto cell = kit::make<VZHomeFiveEntryCell>();
    cell->initWithFrame({0, 0, kit::Screen::main().bounds().size.width, 91});
    window->addSubview(cell);
    return cell;
  }
  lqtest::LoopbackService service;
};

TEST_F(FiveEntries, LocalIconsForTheScreenUnlessAThemeOfExactlyFive) {
  for (double width : {375.0, 414.0}) {
    kit::ScopedScreen screen({width, 736}, width > 375 ? 3 : 2);
    // One id short of five, so the whole theme has to be passed over rather than used for the
    // first four buttons.
    VZThemeManager::shareInstance()->setIndex_action_array(std::vector<std::string>{"a", "b", "c", "d"});
    auto cell = make();
    cell->configEntryCellWith(nullptr);
    // Each button is centred in its fifth. At 375 a fifth is 75 and the first button starts at (75
    // - 40) / 2 = 17.5; at 414 it is 82.8 and 21.4.
    const double fifth = width / 5;
    for (size_t i = 0; i < 5; ++i) {
      const auto& button = cell->buttons()[i];
      // The tag carries the entry's index above a base of 1000.
      EXPECT_EQ(button->tag(), 1000 + static_cast<long>(i));
      EXPECT_EQ(button->frame(), (kit::Rect{fifth * static_cast<double>(i) + (fifth - 40) / 2, 13, 40, 40}));
      const auto icon = button->imageForState(kit::ControlStateNormal);
      ASSERT_TRUE(icon) << "index_action_" << i;
      EXPECT_EQ(icon->scale(), width > 375 ? 3 : 2) << "the @3x file on a wider screen";
    }
    EXPECT_FALSE(cell->bgView()->image());
    // Seen together with the icons found above: they came from local files, not from the service.
    EXPECT_EQ(service.requests().size(), 0u) << "four theme ids are ignored";
    cell->removeFromSuperview();
  }
}

TEST_F(FiveEntries, ThemeIconsAndBackgroundFromThePictureService) {
  // Icons are asked for at 1000 × 1000 whatever the button's size, and the id leads the path.
  for (const char* id : {"t0", "t1", "t2", "t3", "t4"})
    service.on(std::string("/") + id + "_1000_1000", {200, solidPng(40, 40, cv::Scalar(0, 255, 0, 255)), "image/png"});
  // The background's width follows the screen: 375 × 3 = 1125.
  service.on("/bg9_1125_1000", {200, solidPng(75, 18, cv::Scalar(255, 0, 0, 255)), "image/png"});
  auto theme = VZThemeManager::shareInstance();
  // Set before the cell is configured, because configuring is what reads the ids.
  theme->setIndex_action_array(std::vector<std::string>{"t0", "t1", "t2", "t3", "t4"});
  theme->setIndex_action_bg(std::vector<std::string>{"bg9"});
  auto cell = make();
  cell->configEntryCellWith(nullptr);
  ASSERT_TRUE(picturesLoaded());
  // One request for the icon, so neither filling nor drawing asks for it twice.
  EXPECT_EQ(service.requestsTo("/t2_1000_1000").size(), 1u);
  EXPECT_EQ(service.requestsTo("/bg9_1125_1000").size(), 1u) << "three times the screen's width";
  ASSERT_TRUE(cell->buttons()[2]->imageForState(kit::ControlStateNormal));
  EXPECT_EQ(cell->buttons()[2]->imageForState(kit::ControlStateNormal)->size(), (kit::Size{40, 40}));
  EXPECT_TRUE(cell->bgView()->image());
}

TEST_F(FiveEntries, ATapReportsTheEntryIndex) {
  auto cell = make();
  cell->buttons()[3]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);  // no block: nothing
  std::vector<long> heard;
  // The block keeps a reference to heard, which is declared before it and outlives the taps below.
  cell->setActionBlock([&](long index) { heard.push_back(index); });
  // The taps are out of order on purpose, so a count of taps could not pass for the entry's index.
  for (size_t i : {3u, 0u, 4u}) cell->buttons()[i]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(heard, (std::vector<long>{3, 0, 4}));
  EXPECT_STREQ(VZHomeFiveEntryCell::caption(3), "商城");
}

// Needs no window or service, because a tile filled with an empty activity has no picture to load.
// The one test with a picture brings its own service.
class ActivityTiles : public ::testing::Test {
 protected:
  // Without an item the tile gets an empty activity, which leaves frames and dividers as the only
  // things to check.
  std::shared_ptr<VZIndexActiveCell> tile(long section, long row, long type, long grid,
                                          std::shared_ptr<VZActivityItem> item = nullptr) {
    auto c = kit::make<VZIndexActiveCell>();
    c->initWithFrame({0, 0, 187.5, 120});
    c->fillData(item ? item : kit::make<VZActivityItem>(), kit::IndexPath::indexPathForItem(row, section), type, grid);
    return c;
  }
};

TEST_F(ActivityTiles, GridDividersForOneToFourTiles) {
  // p is one device pixel in points. At scale 2 it is 0.5, and the vertical line then starts at
  // 187.5 - 0.25 - 0.5 = 186.75.
  const double w = 187.5, h = 120, p = 1 / kit::Screen::main().scale(), lx = w - p / 2 - 0.5;
  const std::optional<kit::Rect> none;
  struct Row {
    long grid, row;
    // line1 is the vertical divider at the right edge of a left tile, line2 the horizontal one
    // along the top of a lower tile.
    std::optional<kit::Rect> line1, line2;  // nothing: hidden
  };
  // In a grid of one row the vertical line stays 9 clear at both ends: 120 - 18 = 102. In two rows
  // the upper line runs down to the tile's bottom and the lower starts at its top, 111 each, so
  // they join. The horizontal halves join in the same way and stay 9 clear of the outer sides.
  const Row rows[] = {
      {1, 0, kit::Rect{lx, 9, p, h - 18}, none},
      {2, 0, kit::Rect{lx, 9, p, h - 18}, none},
      {2, 1, none, none},
      {3, 0, kit::Rect{lx, 9, p, h - 9}, none},
      {3, 2, kit::Rect{lx, 0, p, h - 9}, kit::Rect{9, 0, w - 9, p}},
      {4, 0, kit::Rect{lx, 9, p, h - 9}, none},
      {4, 1, none, none},
      {4, 2, kit::Rect{lx, 0, p, h - 9}, kit::Rect{9, 0, w - 9, p}},
      {4, 3, none, kit::Rect{0, 0, w - 9, p}},
  };
  for (const Row& r : rows) {
    auto c = tile(2, r.row, 1, r.grid);
    const std::string at = "grid " + std::to_string(r.grid) + " tile " + std::to_string(r.row);
    EXPECT_TRUE(c->bgView()->isHidden()) << at;
    EXPECT_FALSE(c->actImageV()->isHidden()) << at;
    // Left tiles start at 9 and right tiles at 1. With a width of 177.5 a right tile ends at
    // 178.5, so both outer margins are 9.
    EXPECT_EQ(c->actImageV()->frame(), (kit::Rect{r.row % 2 ? 1.0 : 9.0, 3, w - 10, h - 6})) << at;
    EXPECT_EQ(!c->partLine1()->isHidden(), r.line1.has_value()) << at;
    if (r.line1) {
      EXPECT_EQ(c->partLine1()->frame(), *r.line1) << at;
    }
    EXPECT_EQ(!c->partLine2()->isHidden(), r.line2.has_value()) << at;
    if (r.line2) {
      EXPECT_EQ(c->partLine2()->frame(), *r.line2) << at;
    }
  }
}

TEST_F(ActivityTiles, FirstSectionTilesOnTheirGreyBacking) {
  const double w = 187.5, h = 120;
  // Outer margins are 9 at the sides and 6 at top and bottom, with narrower gaps between the
  // tiles. The left tile ends 2 before its edge and the right ones start 2 in. The upper small
  // tile ends 3 above its bottom and the lower starts 2 down, a gap of 5.
  const kit::Rect frames[] = {{9, 6, w - 11, h - 12}, {2, 6, w - 11, h - 9}, {2, 2, w - 11, h - 8}};
  for (long row = 0; row < 3; ++row) {
    // A grid of 4 is passed here too, yet no divider may show in the first section.
    auto c = tile(1, row, 0, 4);
    EXPECT_FALSE(c->bgView()->isHidden());
    EXPECT_TRUE(c->actImageV()->isHidden());
    EXPECT_EQ(c->bgView()->frame(), frames[row]) << row;
    EXPECT_TRUE(c->partLine1()->isHidden() && c->partLine2()->isHidden()) << row;
  }
}

TEST_F(ActivityTiles, AReusedTileShowsOnlyItsOwnPicture) {
  // Declared before the tile is made, so that it answers for as long as the test runs.
  lqtest::LoopbackService service;
  lqtest::useEnvironment(lqtest::loopbackBases(service));
  service.on("/act1_750_400", {200, solidPng(75, 40, cv::Scalar(0, 128, 255, 255)), "image/png"});
  auto item = kit::make<VZActivityItem>();
  item->image_list.push_back(kit::make<ImageItem>());
  item->image_list[0]->imageid = "act1";
  item->image_list[0]->width = "750";
  item->image_list[0]->height = "400";
  auto c = tile(2, 1, 1, 2, item);
  ASSERT_TRUE(lqtest::runUntil([&] { return c->actImageV()->image() != nullptr; }));
  // Both picture views get the picture, though only one of them is visible in a given section.
  EXPECT_TRUE(c->bgView()->image());

  // The same tile is filled for another place with an activity that has no picture, as happens on
  // reuse.
  c->fillData(kit::make<VZActivityItem>(), kit::IndexPath::indexPathForItem(0, 2), 1, 2);
  // Lets unfinished loads end first, so a late picture would still be noticed.
  ASSERT_TRUE(picturesLoaded());
  EXPECT_FALSE(c->actImageV()->image()) << "no picture: none shown, not the last activity's";
  EXPECT_FALSE(c->bgView()->image());
}

}  // namespace
