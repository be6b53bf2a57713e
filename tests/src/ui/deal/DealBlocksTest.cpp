// The deal page's blocks that the deal and its order snapshot share, measured with the fixed
// measurer: the buy bar, the name header and the purchase notes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/location/Location.h"
#include "lq/data/Model.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/controls/UICustomLineLabel.h"
#include "ui/controls/customDelegate.h"
#include "ui/controls/topAlignLabel.h"
#include "ui/deal/VZPurchaseNotes.h"
#include "ui/deal/VZTopBuyView.h"
#include "ui/deal/VZVoucherTopNameView.h"

namespace {

using nlohmann::json;

// Builds a deal from JSON by matching field names, so a test states just the fields it is about. A
// key left out and a key given as null are separate cases, and the stock is tested with both.
std::shared_ptr<VZCouponsItem> deal(const json& fields) {
  auto d = kit::make<VZCouponsItem>();
  lq::fillByName(*d, fields);
  return d;
}

// Records the calls in order as short words. The comma operator makes each method note its word
// first and then return true.
struct Reports : customDelegate {
  std::vector<std::string> heard;
  bool buyVoucher() override { return heard.push_back("buy"), true; }
  bool didSelectOtherVoucher(int64_t index) override { return heard.push_back("other " + std::to_string(index)), true; }
  bool showBranch() override { return heard.push_back("branch"), true; }
  bool contactPhoneBtnClick() override { return heard.push_back("phone"), true; }
  bool nailAppointmentBtnClick() override { return heard.push_back("appointment"), true; }
};

// The fixed measurer is a member, so it is in place before a test body creates its views and lasts
// until the test is over; expected sizes computed in the body use the same measuring as the views.
class DealBlocks : public ::testing::Test {
 protected:
  lqtest::FixedTextMeasuring measuring;
};

TEST_F(DealBlocks, TheBuyBarPrintsPricesFromFenAndFollowsTheStock) {
  auto bar = kit::make<VZTopBuyView>();
  bar->initWithFrame({0, 0, 375, 60});
  // One price is given as a number and the other as text. Both come out with two decimals and
  // their amount unchanged: 35 prints as 35.00, with no division by 100.
  bar->setCouponsItem(deal({{"real_price", 35}, {"market_price", "99"}}));
  EXPECT_EQ(bar->priceLabel()->text(), "35.00");
  EXPECT_EQ(bar->originalPriceLabel()->text(), "￥99.00");
  const auto price = bar->priceLabel()->frame();
  EXPECT_DOUBLE_EQ(price.size.width, VZStringUtil::getLabelLength("35.00", vzfont::appFont(24), 25));
  // The original price follows the width of the real one with a gap of 5, so a longer price pushes
  // it to the right.
  EXPECT_DOUBLE_EQ(bar->originalPriceLabel()->frame().origin.x, price.maxX() + 5);
  EXPECT_TRUE(bar->buyBtn()->isEnabled()) << "no stock given";
  EXPECT_EQ(bar->buyBtn()->titleForState(kit::ControlStateNormal), "立即抢购");
  // A tap without a delegate does nothing; with one it reports the purchase.
  bar->buyVouchers();
  auto reports = std::make_shared<Reports>();
  bar->setDelegate(reports);
  bar->buyVouchers();
  EXPECT_EQ(reports->heard, std::vector<std::string>{"buy"});

  // A negative stock counts as sold out just like zero.
  for (const json& stock : {json(0), json(-2)}) {
    auto soldOut = kit::make<VZTopBuyView>();
    soldOut->initWithFrame({0, 0, 375, 60});
    soldOut->setCouponsItem(deal({{"coupons_stock", stock}}));
    EXPECT_FALSE(soldOut->buyBtn()->isEnabled()) << stock.dump();
    EXPECT_EQ(soldOut->buyBtn()->titleForState(kit::ControlStateNormal).value_or(""), "");
    auto background = soldOut->buyBtn()->backgroundImageForState(kit::ControlStateNormal);
    ASSERT_TRUE(background);
    // The channels are in blue, green, red, alpha order, so equal values at 0 and 2 mean blue
    // matches red, as in a grey; in a pink, red is the stronger. The pixel is read 4 in from each
    // edge.
    const auto corner = kit::matOf(*background).at<cv::Vec4b>(4, 4);
    EXPECT_EQ(corner[0], corner[2]) << "the grey sold-out picture, not the pink buy button";
  }
  auto inStock = kit::make<VZTopBuyView>();
  inStock->initWithFrame({0, 0, 375, 60});
  inStock->setCouponsItem(deal({{"coupons_stock", nullptr}}));
  EXPECT_TRUE(inStock->buyBtn()->isEnabled()) << "a null stock leaves the button";
}

// The header's second row starts 20 under the top of the refund texts; its height ends 10 under
// the lowest mark.
TEST_F(DealBlocks, TheNameHeaderPlacesItsMarksByTheDealsRedPacketAndLimit) {
  // The red packet mark shows for 1 and stays hidden for 2, 0 and null. The limit mark shows for
  // any number, 0 included, and hides for null. It sits at 375 - 140 = 235 beside the red packet
  // mark and moves to the left margin, 15, when it is alone.
  struct Row {
    json red, limit;
    bool redShown, limitShown;
    double limitX;
  } rows[] = {
      {1, 3, true, true, 375 - 140}, {1, nullptr, true, false, 0},  {2, 3, false, true, 15},
      {nullptr, 0, false, true, 15}, {0, nullptr, false, false, 0},
  };
  for (const auto& row : rows) {
    auto header = kit::make<VZVoucherTopNameView>();
    header->initWithFrame({0, 0, 375, 90});
    // The header replaces the height of 90 it was given with its own 62 before any deal is filled
    // in.
    EXPECT_EQ(header->frame().size.height, 62);
    header->fillTopName(
        deal({{"coupons_name", "法式"}, {"support_red_packet", row.red}, {"buy_num_limit", row.limit}}));
    const std::string label = row.red.dump() + "/" + row.limit.dump();
    // The name is measured at 345, the header's width less 15 on both sides, and all the positions
    // below build on this height.
    const double nameHeight = VZStringUtil::getLabelHeight("法式", vzfont::appFont(17), 345);
    // The first row of marks lies 9 under the name, which itself starts 5 from the top; a name
    // that wraps to more lines would move both rows down.
    const double marks = 5 + nameHeight + 9;
    EXPECT_EQ(header->refound1()->frame().origin.y, marks) << label;
    EXPECT_EQ(header->support_refound_whenever()->frame().origin.y, marks - 1) << label;
    const double second = marks - 1 + 20;
    EXPECT_EQ(header->seleimage()->isHidden(), !row.redShown) << label;
    EXPECT_EQ(header->timeImage()->isHidden(), !row.limitShown) << label;
    if (row.limitShown) {
      EXPECT_EQ(header->timeImage()->frame().origin.x, row.limitX) << label;
      EXPECT_EQ(header->timeImage()->frame().origin.y, second) << label;
      EXPECT_EQ(header->limit_count()->text(), "每人限购" + std::to_string(row.limit.get<int>()) + "份") << label;
      if (!row.redShown) {
        EXPECT_EQ(header->limit_count()->frame().origin.x, 28) << label;
      }
    }
    // A mark is 13 high with 10 left below it. The second row counts when at least one of its
    // marks shows, which makes the header 19 taller than with the first row alone.
    const double bottom = row.redShown || row.limitShown ? second + 13 + 10 : marks + 13 + 10;
    EXPECT_EQ(header->frame().size.height, bottom) << label;
  }
  // A name that is no text leaves the marks where they were made.
  for (const char* blank : {"", "null", "(null)", "  "}) {
    // The words "null" and "(null)" are treated like an empty or blank name, so none of them is
    // shown and the marks keep their initial y of 34.
    auto header = kit::make<VZVoucherTopNameView>();
    header->initWithFrame({0, 0, 375, 90});
    header->fillTopName(deal({{"coupons_name", blank}}));
    EXPECT_EQ(header->voucher_name()->text(), "") << blank;
    EXPECT_EQ(header->refound1()->frame().origin.y, 34) << blank;
  }
}

// The holiday value picks a suffix: 1 adds the note that weekends and holidays are included, 0 the
// note that they are not, and 2 or null adds nothing. The spaces in the period are dropped, and
// with a null period the suffix stands alone.
TEST_F(DealBlocks, ThePurchaseNotesShowValidityHoursHolidaysAndRules) {
  struct Row {
    json period, festival;
    const char* time;
  } rows[] = {
      {"10:00 - 22:00", 1, "10:00-22:00(周末，法定节假日通用)"},
      {nullptr, 0, "(周末，法定节假日不可用)"},
      {"全天", 2, "全天"},
      {nullptr, nullptr, ""},
  };
  for (const auto& row : rows) {
    auto notes = kit::make<VZPurchaseNotes>();
    notes->initWithFrame({0, 0, 375, 123});
    // The period is printed as dates without the time. 04:00 UTC falls on the same day from UTC-4
    // to UTC+14, so the expected dates hold across those zones.
    notes->setCouponItem(deal({{"valid_period_begin", "2016-01-01 04:00:00+0000"},
                               {"valid_period_end", "2016-03-31 04:00:00+0000"},
                               {"available_period", row.period},
                               {"festival_available", row.festival},
                               {"remark", "需 提前预约"},
                               {"use_rule", "每次限用一张"}}));
    EXPECT_EQ(notes->ValidDateLabel()->text(), "2016-01-01至2016-03-31");
    EXPECT_EQ(notes->userTimeLabel()->text(), row.time) << row.festival.dump();
    // The remark comes first and loses its inner space, and the use rule follows on a new line.
    EXPECT_EQ(notes->ruleLabel()->text(), "需提前预约\n每次限用一张");
    // The rule heading hangs 6 under the hours, and this holds for the last row too, where the
    // hours are empty.
    EXPECT_EQ(notes->rule()->frame().origin.y, notes->userTimeLabel()->frame().maxY() + 6);
    EXPECT_EQ(notes->frame().size.height, notes->ruleLabel()->frame().maxY() + 9);
  }
  auto notes = kit::make<VZPurchaseNotes>();
  notes->initWithFrame({0, 0, 375, 123});
  // A remark of "null" counts as no remark, so the use rule stands alone with no line break before
  // it.
  notes->setCouponItem(deal({{"remark", "null"}, {"use_rule", "每次限用一张"}}));
  EXPECT_EQ(notes->ruleLabel()->text(), "每次限用一张");
  EXPECT_EQ(notes->ValidDateLabel()->text(), "") << "no period without its two ends";
}

}  // namespace
