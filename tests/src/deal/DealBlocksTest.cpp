// The deal page's own blocks, measured with the fixed measurer: the other-deals card, the
// evaluations row and the applicable-shops card.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "deal/VZApplyShop.h"
#include "deal/VZOtherVoucher.h"
#include "deal/evaluateView.h"
#include "deal/otherCell.h"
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

namespace {

using nlohmann::json;

// The JSON keys must match the item's field names, because lq::fillByName pairs the two. A
// misspelt key would leave its field as kit::make set it.
std::shared_ptr<VZCouponsItem> deal(const json& fields) {
  auto d = kit::make<VZCouponsItem>();
  lq::fillByName(*d, fields);
  return d;
}

// Each override appends one word to heard and returns true through the comma operator, so a test
// can compare both which calls came and their order. shopNameClick has no override here, so it
// leaves no entry.
struct Reports : customDelegate {
  std::vector<std::string> heard;
  bool buyVoucher() override { return heard.push_back("buy"), true; }
  bool didSelectOtherVoucher(int64_t index) override { return heard.push_back("other " + std::to_string(index)), true; }
  bool showBranch() override { return heard.push_back("branch"), true; }
  bool contactPhoneBtnClick() override { return heard.push_back("phone"), true; }
  bool nailAppointmentBtnClick() override { return heard.push_back("appointment"), true; }
};

class DealBlocks : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the fixed measurer is in place before the
  // body makes its first view and goes away with the fixture.
  lqtest::FixedTextMeasuring measuring;
};

TEST_F(DealBlocks, TheOtherDealsCardGrowsByRowAndReportsTheTappedIndex) {
  auto card = kit::make<VZOtherVoucher>();
  card->initWithFrame({7, 0, 361, 221});
  // nullopt and an empty vector are different inputs: nullopt keeps the 221 given at init, while
  // the empty vector at the end of this test shrinks the card to 40.
  card->setOtherArray(std::nullopt);
  EXPECT_EQ(card->frame().size.height, 221) << "no list leaves the card";
  auto reports = std::make_shared<Reports>();
  card->setDelegate(reports);
  std::vector<std::shared_ptr<VZCouponsItem>> deals;
  for (int i = 0; i < 3; ++i)
    deals.push_back(deal({{"coupons_name", "套餐"}, {"real_price", "35.5"}, {"market_price", 99}}));
  card->setOtherArray(deals);
  // 40 for the heading plus 45 for each of the three rows: 40 + 3 * 45 = 175.
  EXPECT_EQ(card->frame().size.height, 175);
  // Row tags count up from 6000, so 6002 is the third row, index 2. The tap below must report that
  // index, not the tag.
  auto third = std::dynamic_pointer_cast<otherCell>(card->viewWithTag(6002));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->frame().origin.y, 45 * 2 + 40);
  // The item was given one price as a string and the other as a number; both appear after the sign
  // without added decimals.
  EXPECT_EQ(third->price_now()->text(), "￥35.5");
  EXPECT_EQ(third->price_orgin()->text(), "￥99");
  // The old price begins exactly where the current one ends, so its place depends on the measured
  // width of the current price.
  EXPECT_EQ(third->price_orgin()->frame().origin.x, third->price_now()->frame().maxX());
  card->tapSelf(6002);
  EXPECT_EQ(reports->heard, std::vector<std::string>{"other 2"});
  auto empty = kit::make<VZOtherVoucher>();
  empty->initWithFrame({7, 0, 361, 221});
  empty->setOtherArray(std::vector<std::shared_ptr<VZCouponsItem>>{});
  EXPECT_EQ(empty->frame().size.height, 40);
}

TEST_F(DealBlocks, TheEvaluationsRowShowsItsCountAndRunsItsHandler) {
  auto row = kit::make<evaluateView>();
  // The frame asks for 90, but the row sets its own height to 40 whatever it is given.
  row->initWithFrame({0, 0, 375, 90}, 0, nullptr);
  EXPECT_EQ(row->frame().size.height, 40);
  EXPECT_EQ(row->countLabel()->text(), "0条");
  row->showEvaluate();  // no handler: nothing
  int taps = 0;
  auto withHandler = kit::make<evaluateView>();
  // The lambda holds taps by reference, so taps is declared before the row and outlives it.
  withHandler->initWithFrame({0, 0, 375, 40}, 3, [&](evaluateView&) { ++taps; });
  withHandler->showEvaluate();
  EXPECT_EQ(taps, 1);
}

TEST_F(DealBlocks, TheApplicableShopsCardShowsDistanceAndTheBranchRowByDealKind) {
  // The location model is shared between tests. Clearing the user's position makes the card
  // measure from the default point; a position left by another test would change the 1.1km below.
  VZLocationModel::shareIntance()->setUserLocation(nullptr);
  // Both arguments matter to the layout: the deal's kind decides on the branch row, the shop's
  // fields fill the name, address and distance.
  auto make = [](const json& kind, const json& shopFields) {
    auto card = kit::make<VZApplyShop>();
    card->initWithFrame({0, 0, 375, 178});
    card->setCouponsItem(deal({{"coupons_type", kind}}), lq::modelByName<VZShopProfileItem>(shopFields));
    return card;
  };
  const json shop = {{"store_name", "甲漆坊天河店"},
                     {"store_address", "广州市天河路1号"},
                     {"store_latitude", 39.9142},
                     {"store_longitude", 116.4074}};
  auto branches = make(0, shop);
  auto single = make(1, shop);
  auto other = make(2, shop);
  // Kind 0 alone among the three gets the branch row, which adds 30 to the height. Kinds 1 and 2
  // end at the same height without it.
  EXPECT_TRUE(branches->branch_label());
  EXPECT_EQ(branches->branch_label()->text(), "查看全部适用店铺");
  EXPECT_FALSE(single->branch_label());
  EXPECT_EQ(branches->frame().size.height, single->frame().size.height + 30);
  EXPECT_FALSE(other->hasBranch());
  EXPECT_EQ(other->frame().size.height, single->frame().size.height);
  // About 1.1 km from the default point; the label ends 15 from the edge, the icon 10 before it.
  const auto distance = branches->distanceLabel();
  EXPECT_EQ(distance->text(), "1.1km");
  EXPECT_DOUBLE_EQ(distance->frame().maxX(), 375 - 15);
  EXPECT_DOUBLE_EQ(branches->addressHead()->frame().origin.x, distance->frame().origin.x - 10);
  // The widths form a chain from the right edge. With a distance label 40 wide it starts at 320,
  // the icon at 310, and the name gets 310 - 18 = 292, so a longer distance narrows the name.
  EXPECT_DOUBLE_EQ(branches->shopNameLabel()->frame().size.width, branches->addressHead()->frame().origin.x - 18);
  // Without coordinates the icon and the address hide and the buttons keep their places.
  json noPlace = shop;
  // The longitude stays in the copy: one missing coordinate is enough to hide the place.
  noPlace.erase("store_latitude");
  auto hidden = make(1, noPlace);
  EXPECT_TRUE(hidden->addressHead()->isHidden());
  EXPECT_TRUE(hidden->address_label()->isHidden());
  // Compared with the other card of kind 1, so that a branch row cannot account for a difference.
  EXPECT_EQ(hidden->onlineServiceBtn()->frame().origin.y, single->onlineServiceBtn()->frame().origin.y);
  auto reports = std::make_shared<Reports>();
  branches->setDelegate(reports);
  branches->branch();
  branches->contactPhone();
  branches->nailAppointment();
  branches->shopNameClick();  // not answered: nothing
  EXPECT_EQ(reports->heard, (std::vector<std::string>{"branch", "phone", "appointment"}));
}

// Under 1000 the text is whole metres padded to three places, so 5 gives two leading spaces. From
// 1000 it is kilometres with one decimal, 12345 giving 12.3km. Exactly 100000 still shows its
// figure; one metre more gives the capped text.
TEST(DealDistances, TextsOfTheListsAndCards) {
  struct Row {
    double metres;
    const char* text;
  } rows[] = {{5, "  5m"},       {850.4, "850m"},     {1000, "1.0km"},
              {12345, "12.3km"}, {100000, "100.0km"}, {100001, ">100km"}};
  for (const auto& row : rows) EXPECT_EQ(VZLocationModel::distanceText(row.metres), row.text) << row.metres;
}

}  // namespace
