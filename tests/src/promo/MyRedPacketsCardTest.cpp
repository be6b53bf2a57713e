/*
 * Checks how a red packet's card looks and reads for different kinds, states and selections.
 * Helpers build a record and lay out a cell of 375 by 93 points from it, without a window or a
 * service. Most checks read the cell's views and compare their images pixel by pixel with the
 * resource files, while one test renders the whole cell and measures colour in the result. The
 * cell has to be given its data and selection before it is laid out, because frames and pictures
 * are read straight afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <opencv2/core.hpp>
#include <vector>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/views/Layer.h"
#include "promo/redpackets/VZRedCell.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/TestEnvironment.h"

namespace {

// Two pictures match only when both exist, have equal size and differ in no channel of any pixel.
// The size is compared first because cv::norm raises an error for matrices of different sizes;
// NORM_INF gives the largest single difference, so 0 means identical.
bool samePicture(const kit::ImagePtr& shown, const std::string& file) {
  auto expected = resourceImage(file, "png");
  if (!shown || !expected) return false;
  const cv::Mat& a = kit::matOf(*shown);
  const cv::Mat& b = kit::matOf(*expected);
  return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// The kind and state vary while the texts stay fixed, so a test can tell which part of the look
// comes from which input. An empty status stands for a record that has none.
std::shared_ptr<VZRedPacketItem> packet(int64_t type, std::optional<int64_t> status) {
  auto item = std::make_shared<VZRedPacketItem>();
  item->red_type = type;
  item->red_status = status;
  item->red_value = "7.5";
  item->red_min_order_val = "100";
  item->red_name = "春季红包";
  item->red_end = "2026-12-18 20:30:00.000+0000";
  item->store_info = std::make_shared<VZShopProfileItem>();
  item->store_info->store_name = "甲漆坊旗舰店";
  return item;
}

// Data goes in before the selection and layout runs last, so the returned cell shows the record in
// its final look.
std::shared_ptr<VZRedCell> card(const std::shared_ptr<VZRedPacketItem>& item, bool chosen) {
  auto cell = kit::make<VZRedCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "MyRedPacketCellReuse");
  cell->setFrame({0, 0, 375, 93});
  cell->redDataWith(item);
  cell->setIsSelected(chosen);
  cell->layoutIfNeeded();
  return cell;
}

TEST(MyRedPacketsCard, LookByKindChosenAndState) {
  struct Case {
    int64_t type;
    bool chosen;
    std::optional<int64_t> status;
    const char *cap, *end, *divider, *stamp;  // stamp: null for none
    kit::Color body, border, amount, name;
  };
  const kit::Color white = kit::Color::whiteColor();
  // Here 1 is the platform kind and 0 the shop kind; 5 with no status expects the look of a usable
  // shop packet, which fixes the fallback for unknown values. For states 2 and 3 the cap, divider
  // and text colours turn grey, but the end piece still follows kind and selection. The chosen
  // expired packet also keeps its tinted body while its border is grey.
  const std::vector<Case> cases = {
      {1, false, 1, "red_platform_head@2x", "red_platform_endnor@2x", "red_verline_nor@2x", nullptr, white,
       colorWithHex(0xDFDFDF), colorWithHex(0xB85CF3), colorWithHex(0x333333)},
      {0, true, 1, "red_store_head@2x", "red_store_endhit@2x", "red_verline_hit@2x", nullptr,
       colorWithHex(0xFA6794, 0.795), colorWithHex(0xFA6794, 0.795), white, white},
      {1, true, 3, "red_expired_head@2x", "red_platform_endhit@2x", "red_verline_expired@2x", "red_expired_platform@2x",
       colorWithHex(0xBF80FE, 0.76), colorWithHex(0xDFDFDF), colorWithHex(0xB7B7B7), colorWithHex(0x999999)},
      {0, false, 2, "red_expired_head@2x", "red_store_endnor@2x", "red_verline_expired@2x", "red_used_store@2x", white,
       colorWithHex(0xDFDFDF), colorWithHex(0xB7B7B7), colorWithHex(0x999999)},
      {5, false, std::nullopt, "red_store_head@2x", "red_store_endnor@2x", "red_verline_nor@2x", nullptr, white,
       colorWithHex(0xDFDFDF), colorWithHex(0xFF4770), colorWithHex(0x333333)},
  };
  for (const Case& c : cases) {
    // A packet without a status appears as -1 in the trace, so it can be told from real states.
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.chosen) + "/" + std::to_string(c.status.value_or(-1)));
    auto cell = card(packet(c.type, c.status), c.chosen);
    EXPECT_TRUE(samePicture(cell->bgHeadImg()->image(), c.cap));
    EXPECT_TRUE(samePicture(cell->endImageV()->image(), c.end));
    EXPECT_TRUE(samePicture(cell->verLine()->image(), c.divider));
    EXPECT_EQ(cell->bgView()->backgroundColor(), c.body);
    EXPECT_EQ(cell->bgView()->layer()->borderColor(), c.border);
    EXPECT_EQ(cell->redValueL()->textColor(), c.amount);
    EXPECT_EQ(cell->moneyLogo()->textColor(), c.amount);
    EXPECT_EQ(cell->redNameL()->textColor(), c.name);
    if (c.stamp) {
      // Existence is asked first: a fresh card for a usable packet must have no stamp at all,
      // which is stricter than having a hidden one.
      ASSERT_TRUE(cell->hasExpireImageV());
      EXPECT_FALSE(cell->expireImageV()->isHidden());
      EXPECT_TRUE(samePicture(cell->expireImageV()->image(), c.stamp));
      // The stamp is flush with the right end of the 341-point body: 341 - 75 = 266.
      EXPECT_EQ(cell->expireImageV()->frame(), (kit::Rect{341 - 75, 0, 75, 83}));
    } else {
      EXPECT_FALSE(cell->hasExpireImageV());
    }
  }
}

// One cell shows an expired packet and then a sparse record, as happens when a list reuses its
// cells. The stamp from the first use remains but must be hidden. The texts "(null)" and "<null>"
// count as missing, just like fields that were not set.
TEST(MyRedPacketsCard, ReusedCardLosesItsStampAndShowsMissingTextsEmpty) {
  auto cell = card(packet(0, 3), false);
  ASSERT_TRUE(cell->hasExpireImageV());
  auto bare = std::make_shared<VZRedPacketItem>();
  bare->red_status = 1;
  bare->red_value = "5";
  bare->red_min_order_val = "(null)";
  bare->red_name = "<null>";
  cell->redDataWith(bare);
  cell->layoutIfNeeded();
  EXPECT_TRUE(cell->expireImageV()->isHidden());
  EXPECT_EQ(cell->redMinValueL()->text(), "");
  EXPECT_EQ(cell->redNameL()->text(), "");
  EXPECT_EQ(cell->redStatementL()->text(), "");  // a shop packet without its shop
  EXPECT_EQ(cell->redValidDateL()->text(), "");
  EXPECT_EQ(cell->redValueL()->text(), "5");
}

// A used or expired packet is grey at its right end too: its stamp covers the coloured end piece
// of its kind, chosen or not.
TEST(MyRedPacketsCard, UsedAndExpiredPacketsShowNoColourAtTheirRightEnd) {
  struct Case {
    int64_t type;
    bool chosen;
    int64_t status;
  };
  for (const Case& c : std::vector<Case>{{1, false, 2}, {0, false, 2}, {1, false, 3}, {0, false, 3}, {1, true, 3}}) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.chosen) + "/" + std::to_string(c.status));
    auto cell = card(packet(c.type, c.status), c.chosen);
    // Drawn at scale 2, so the coordinates below are points multiplied by two.
    auto picture = kit::Renderer::render(*cell, 2);
    ASSERT_TRUE(picture);
    const cv::Mat& pixels = kit::matOf(*picture);
    // The end piece's solid part: 45 points from the body's right edge inwards, its full height.
    const double bodyRight = cell->bgView()->frame().maxX();
    int coloured = 0;
    // With the body ending at 19 + 341 = 360, the scan covers columns 612 to 715 and rows 24 to
    // 181, leaving out the outermost 2 points at the right, where the border runs.
    for (int y = 2 * 12; y < 2 * 91; ++y) {
      for (int x = static_cast<int>(2 * (bodyRight - 54)); x < static_cast<int>(2 * (bodyRight - 2)); ++x) {
        const auto& p = pixels.at<cv::Vec4b>(y, x);
        // In a grey pixel the three colour channels are nearly equal, so the spread between the
        // largest and smallest measures colour whatever the channel order. A spread of up to 24
        // still passes as grey; the fourth channel is ignored.
        const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
        if (high - low > 24) ++coloured;
      }
    }
    EXPECT_EQ(coloured, 0);
  }
  // A usable packet keeps the colour of its kind there.
  auto usable = card(packet(1, 1), false);
  // The counterpart to the loop: without it, a card that never drew any colour would pass. The
  // pixel sampled is the one at point (340, 50), row 100 and column 680.
  auto usablePicture = kit::Renderer::render(*usable, 2);
  ASSERT_TRUE(usablePicture);
  const auto& p =
      kit::matOf(*usablePicture).at<cv::Vec4b>(2 * 50, static_cast<int>(2 * (usable->bgView()->frame().maxX() - 20)));
  EXPECT_GT(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), 60);
}

TEST(MyRedPacketsCard, TextsAndLayout) {
  auto platform = card(packet(1, 1), false);
  EXPECT_EQ(platform->redStatementL()->text(), "全国店铺通用");
  EXPECT_EQ(platform->redValueL()->text(), "7.5");
  EXPECT_EQ(platform->redMinValueL()->text(), "满100元可用");
  // 20:30 UTC is the next morning in Shanghai.
  EXPECT_EQ(platform->redValidDateL()->text(), "有效期至2026-12-19");
  EXPECT_EQ(card(packet(0, 1), false)->redStatementL()->text(), "甲漆坊旗舰店");

  // The head starts at 15 and is 7 wide, so it overlaps the body, which starts at 19, by 3 points.
  // The body ends at 360, which leaves the same 15-point margin on the right.
  EXPECT_EQ(platform->bgHeadImg()->frame(), (kit::Rect{15, 10, 7, 83}));
  EXPECT_EQ(platform->bgView()->frame(), (kit::Rect{19, 10, 341, 83}));
  // The divider, name and end piece are placed within the body, so their positions are derived
  // from its width of 341, not from the cell's 375.
  const double divider = 341 * VZRedCell::kDividerShare;
  EXPECT_DOUBLE_EQ(platform->verLine()->frame().x(), divider);
  EXPECT_DOUBLE_EQ(platform->redNameL()->frame().x(), divider + 13);
  EXPECT_EQ(platform->endImageV()->frame(), (kit::Rect{341 - 64, 0, 64, 83}));
  // "￥" and the amount sit centred left of the divider.
  const auto logo = platform->moneyLogo()->frame();
  EXPECT_GT(logo.x(), 0);
  EXPECT_DOUBLE_EQ(platform->redValueL()->frame().x(), logo.maxX() + 2);

  // An amount too wide for the space puts "￥" at the left edge.
  auto wide = packet(1, 1);
  // Centring so long an amount would push "￥" past the left edge; the position is held at 0
  // instead.
  wide->red_value = "123456789.99";
  EXPECT_EQ(card(wide, false)->moneyLogo()->frame().x(), 0);
}

}  // namespace
