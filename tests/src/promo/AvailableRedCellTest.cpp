/*
 * Tests the red packet row by filling a real cell with hand-built packets and reading back what it
 * shows. One helper builds the packet and another builds a 375-wide row with shop support already
 * set; redDataWith then joins the two. Cards are compared pixel by pixel with the named picture
 * resource. The later tests cover the frames, the mark's animation on a clock moved by hand, and
 * whether several filled rows can be read when drawn on one screen.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Layer.h"
#include "promo/redpackets/VZAvailableRedCell.h"
#include "service/records/VZRedPacketItem.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"

namespace {

// A null picture or a missing resource counts as a mismatch, so two absent pictures never pass as
// equal. Sizes are compared first because cv::norm needs matching dimensions; a largest difference
// of 0 then means that no pixel differs.
bool samePicture(const kit::ImagePtr& shown, const std::string& file) {
  auto expected = resourceImage(file, "png");
  if (!shown || !expected) return false;
  const cv::Mat& a = kit::matOf(*shown);
  const cv::Mat& b = kit::matOf(*expected);
  return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Tests rely on the fixed values: 9.6 has to show as 10, and the end time falls on a different day
// once moved to UTC+8.
std::shared_ptr<VZRedPacketItem> packet(int64_t type, const std::string& display, bool chosen) {
  auto item = std::make_shared<VZRedPacketItem>();
  item->red_type = type;
  item->display = display;
  item->isSelectRed = chosen;
  item->red_name = "春季美甲红包";
  item->red_value = "9.6";
  item->red_min_order_val = "100";
  item->red_start = "2026-12-01 02:00:00.000+0000";
  item->red_end = "2026-12-18 20:30:00.000+0000";
  return item;
}

std::shared_ptr<VZAvailableRedCell> row(bool support) {
  auto cell = kit::make<VZAvailableRedCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "availableRed");
  cell->setFrame({0, 0, 375, 93});
  // Support is set before a packet arrives because the card chosen for a shop packet depends on
  // it.
  cell->setSupport_red_packet(support);
  return cell;
}

TEST(AvailableRedCell, CardByKindShopSupportMarkAndDisplay) {
  struct Case {
    int64_t type;
    bool support, chosen;
    const char* display;
    const char* card;
  };
  // Type 1 gets the usable card even with support off, and being chosen outranks display "0". Type
  // 0 is the shop packet, the kind that support governs.
  const std::vector<Case> cases = {
      {1, false, false, "1", VZAvailableRedCell::kAbleCard},
      {1, false, false, "0", VZAvailableRedCell::kUnableCard},
      {1, false, true, "0", VZAvailableRedCell::kChosenCard},
      {0, true, false, "1", VZAvailableRedCell::kAbleCard},
      {0, true, true, "1", VZAvailableRedCell::kChosenCard},
      // Where shop packets are not accepted, a shop packet is unusable whatever it says.
      {0, false, true, "1", VZAvailableRedCell::kUnableCard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.support) + "/" + std::to_string(c.chosen) + "/" +
                 c.display);
    auto cell = row(c.support);
    cell->redDataWith(packet(c.type, c.display, c.chosen));
    EXPECT_TRUE(samePicture(cell->redBgView()->image(), c.card));
    // The mark follows the packet and not the card: the last case expects the unusable card
    // together with a selected mark.
    EXPECT_EQ(cell->selectBtn()->isSelected(), c.chosen);
  }

  // Any other display keeps the card a reused row had.
  auto reused = row(true);
  // Display "0" first puts up the unusable card, so the "2" that follows can be seen to leave it
  // alone.
  reused->redDataWith(packet(0, "0", false));
  reused->redDataWith(packet(0, "2", false));
  EXPECT_TRUE(samePicture(reused->redBgView()->image(), VZAvailableRedCell::kUnableCard));
}

TEST(AvailableRedCell, TextsAndMissingValues) {
  auto cell = row(true);
  cell->redDataWith(packet(1, "1", false));
  EXPECT_EQ(cell->redTitleLabel()->text(), "春季美甲红包");
  // 20:30 UTC is the next morning in Shanghai.
  EXPECT_EQ(cell->redAvailabelTime()->text(), "2026-12-01- 2026-12-19");
  EXPECT_EQ(cell->redDenomination()->text(), "10");
  EXPECT_EQ(cell->limitLabel()->text(), "(满100元可用)");

  struct Case {
    std::optional<std::string> minimum, value;
    const char *limit, *denomination;
  };
  // One cell takes every case, so texts left by the packet above must be cleared. A minimum of
  // "0.00" counts as zero and hides the limit, while 58.5 keeps its fraction. The value is
  // rounded: 128.6 gives 129 but 4.5 gives 4, so neither truncating nor rounding halves up would
  // pass.
  for (const Case& c : std::vector<Case>{{"0", "4.5", "", "4"},
                                         {"0.00", "5", "", "5"},
                                         {"(null)", "<null>", "", ""},
                                         {std::nullopt, std::nullopt, "", ""},
                                         {"58.5", "128.6", "(满58.5元可用)", "129"}}) {
    SCOPED_TRACE(c.minimum.value_or("nil"));
    auto item = packet(0, "1", false);
    item->red_min_order_val = c.minimum;
    item->red_value = c.value;
    item->red_name = "<null>";
    item->red_start = "(null)";
    item->red_end = std::nullopt;
    cell->redDataWith(item);
    EXPECT_EQ(cell->limitLabel()->text(), c.limit);
    EXPECT_EQ(cell->redDenomination()->text(), c.denomination);
    EXPECT_EQ(cell->redTitleLabel()->text(), "");
    EXPECT_EQ(cell->redAvailabelTime()->text(), "");
  }
}

TEST(AvailableRedCell, LayoutFollowsTheScreenWidth) {
  auto cell = row(true);
  EXPECT_EQ(cell->selectBtn()->frame(), (kit::Rect{8, 39, 21, 21}));
  EXPECT_EQ(cell->redBgView()->frame(), (kit::Rect{39, 15, 325, 68}));
  // Horizontal positions scale from a 320-wide design while vertical ones stay fixed. Here s is
  // 1.171875, which puts the denomination at 325 - 75 = 250 and the limit at 210.9375.
  const double s = 375.0 / 320;
  EXPECT_DOUBLE_EQ(cell->redDenomination()->frame().x(), 325 - 64 * s);
  EXPECT_DOUBLE_EQ(cell->redDenomination()->frame().y(), 22);
  EXPECT_DOUBLE_EQ(cell->limitLabel()->frame().x(), 180 * s);
  EXPECT_DOUBLE_EQ(cell->limitLabel()->frame().y(), 46);
  EXPECT_FALSE(cell->selectBtn()->isUserInteractionEnabled());
}

TEST(AvailableRedCell, MarkingPopsTheMarkAndEndsItsAnimation) {
  auto cell = row(true);
  // Starting from an unusable packet means that the usable card expected after unmarking cannot be
  // a leftover.
  cell->redDataWith(packet(0, "0", false));
  cell->transformed(true);
  EXPECT_TRUE(cell->selectBtn()->isSelected());
  EXPECT_TRUE(samePicture(cell->redBgView()->image(), VZAvailableRedCell::kChosenCard));
  EXPECT_TRUE(cell->selectBtn()->layer()->animationForKey(VZAvailableRedCell::kPopKey));
  // The clock has to move before the run loop runs, so that the animation's end is already due
  // when pending work is handled.
  lqtest::clock().advance(0.31);
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(cell->selectBtn()->layer()->animationKeys().empty());

  // Unmarking shows the usable card, not the one the packet had.
  cell->transformed(false);
  EXPECT_FALSE(cell->selectBtn()->isSelected());
  EXPECT_TRUE(samePicture(cell->redBgView()->image(), VZAvailableRedCell::kAbleCard));
  lqtest::clock().advance(0.31);
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(cell->selectBtn()->layer()->animationKeys().empty());
}

TEST(AvailableRedCell, RowsReadOnTheScreen) {
  auto screen = kit::make<kit::View>();
  screen->initWithFrame({0, 0, 375, 667});
  screen->setBackgroundColor(kit::Color::whiteColor());
  const std::vector<std::shared_ptr<VZRedPacketItem>> items = {packet(1, "1", true), packet(0, "1", false),
                                                               packet(0, "0", false)};
  for (size_t i = 0; i < items.size(); ++i) {
    auto cell = row(true);
    // Rows are stacked 93 apart, at 0, 93 and 186, so none covers another's text.
    cell->setFrame({0, 93.0 * static_cast<double>(i), 375, 93});
    cell->redDataWith(items[i]);
    screen->addSubview(cell);
  }
  EXPECT_TRUE(lqtest::showsReadably(*screen, {"春季美甲红包", "2026-12-01- 2026-12-19", "10", "(满100元可用)"}));
}

}  // namespace
