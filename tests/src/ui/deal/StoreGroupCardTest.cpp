// The group-deal card of the waterfall lists: both layouts, the buyers and sold-out rules, the
// measured price widths, the distance, and a reused cell that keeps nothing of its earlier deal.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/data/Model.h"
#include "lq/views/WaterfallGridView.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/deal/VZStoreGroupCell.h"
#include "ui/deal/VZStoreGroupFeedView.h"

namespace {

using nlohmann::json;

// The cards are built with an empty frame, so this is the width the card must take on by itself.
// The expected right-hand positions follow from it: at 359 the buyers text ends at 351 and the
// sold-out mark starts at 299.
constexpr double kWidth = 375 - 16;

// Only the keys given are filled in, so a row can leave a field out, set it to null or give it a
// number. The stock rule needs that difference.
std::shared_ptr<VZCouponsItem> deal(const json& fields) {
  auto d = kit::make<VZCouponsItem>();
  lq::fillByName(*d, fields);
  return d;
}

// The layout flag is set before setUp and the deal is filled before the layout pass, so the frames
// a test reads belong to that deal in that layout. Filling without a second layout pass would
// leave frames of the earlier content.
std::shared_ptr<VZStoreGroupFeedView> card(const std::shared_ptr<VZCouponsItem>& item, bool named) {
  auto v = kit::make<VZStoreGroupFeedView>();
  v->initWithFrame({});
  v->setIsShowName(named);
  v->setUp();
  v->fillObject(item, 0);
  v->layoutSubviews();
  return v;
}

TEST(StoreGroupCard, BuyersAndSoldOutFollowTheLayoutAndTheStock) {
  lqtest::FixedTextMeasuring measuring;
  struct Row {
    bool named;
    json fields;
    std::string buyers;  // empty: hidden
    bool soldOut;
  } rows[] = {
      {true, {{"buy_instance_amount", 9}}, "", false},
      {true, {{"buy_instance_amount", 10}}, "10人购买", false},
      {false, {{"buy_instance_amount", 1}}, "1人购买", false},
      {false, {{"buy_instance_amount", 0}}, "", false},
      {false, json::object(), "", false},
      {true, {{"buy_instance_amount", 500}, {"coupons_stock", 0}}, "", true},
      {false, {{"buy_instance_amount", 500}, {"coupons_stock", -3}}, "", true},
      {false, {{"buy_instance_amount", 5}, {"coupons_stock", 1}}, "5人购买", false},
      {true, {{"buy_instance_amount", 50}, {"coupons_stock", nullptr}}, "50人购买", false},
  };
  // The named layout shows the buyers from 10 on (9 is hidden), the plain one from 1 on. A stock
  // of 0 or below marks the deal sold out and hides the buyers even at 500, while a missing or
  // null stock counts as still on sale.
  for (const auto& row : rows) {
    auto v = card(deal(row.fields), row.named);
    const std::string where = row.fields.dump() + (row.named ? " named" : "");
    EXPECT_EQ(v->lblBuyNum()->isHidden(), row.buyers.empty()) << where;
    if (!row.buyers.empty()) {
      EXPECT_EQ(v->lblBuyNum()->text(), row.buyers) << where;
      EXPECT_DOUBLE_EQ(v->lblBuyNum()->frame().maxX(), kWidth - 8) << where;
    }
    // hasSoldOutImage is asked first, so a card that has made no such image passes without
    // soldOutImage() being dereferenced.
    EXPECT_EQ(v->hasSoldOutImage() && !v->soldOutImage()->isHidden(), row.soldOut) << where;
    if (row.soldOut) {
      EXPECT_DOUBLE_EQ(v->soldOutImage()->frame().origin.x, kWidth - 60) << where;
      EXPECT_DOUBLE_EQ(v->soldOutImage()->frame().origin.y, v->lblNewPrice()->frame().origin.y + 2) << where;
    }
    // Neither the layout nor the sold-out mark may change the height: the list reserves 101 points
    // for a row.
    EXPECT_DOUBLE_EQ(v->frame().size.height, 101);
    EXPECT_DOUBLE_EQ(v->frame().size.width, kWidth);
  }
}

TEST(StoreGroupCard, PriceWidthsAreMeasuredAndOnlyTheNamedLayoutCapsThem) {
  // With the fixed measurer a digit is half the font size wide: "123456.78" at 13.5 is 60.75.
  lqtest::FixedTextMeasuring measuring;
  const auto item = deal({{"real_price", 123456.78}, {"market_price", 128.5}, {"coupons_name", "美甲"}});
  auto named = card(item, true);
  auto plain = card(item, false);
  EXPECT_EQ(named->lblNewPrice()->text(), "123456.78");
  EXPECT_EQ(named->lblOldPrice()->text(), "128.50");
  // Nine characters of 6.75 points make 60.75. The named layout cuts that to its limit of 60, the
  // plain one keeps the measured width.
  EXPECT_DOUBLE_EQ(named->lblNewPrice()->frame().size.width, 60);
  EXPECT_DOUBLE_EQ(plain->lblNewPrice()->frame().size.width, 60.75);
  for (const auto& v : {named, plain}) {
    // The strike starts 2 points left of the market mark and ends 4 points beyond the text.
    const auto& mark = v->oldPriceImage()->frame();
    const auto& line = v->middleLine()->frame();
    EXPECT_DOUBLE_EQ(line.origin.x, mark.origin.x - 2);
    EXPECT_DOUBLE_EQ(line.maxX(), v->lblOldPrice()->frame().maxX() + 4);
    EXPECT_DOUBLE_EQ(line.size.height, 1);
    // The price parts form a chain: new price, 4 points, mark, old price. A wider new price
    // therefore moves the mark and the strike with it.
    EXPECT_DOUBLE_EQ(mark.origin.x, v->lblNewPrice()->frame().maxX() + 4);
  }
  // Missing prices print as 0.00.
  auto none = card(deal(json::object()), false);
  EXPECT_EQ(none->lblNewPrice()->text(), "0.00");
  EXPECT_EQ(none->lblOldPrice()->text(), "0.00");
}

TEST(StoreGroupCard, ShopNameAndDistanceOnlyInTheNamedLayout) {
  lqtest::FixedTextMeasuring measuring;
  // Without a fix the distance is measured from the fixed point 39.9042, 116.4074.
  const auto here =
      deal({{"coupons_name", "美甲"},
            {"store_info", {{"store_name", "甲店"}, {"store_latitude", 39.9042}, {"store_longitude", 116.4074}}}});
  // The shop stands exactly on the fallback point, which makes the distance 0 whatever the
  // formula, and the two leading spaces belong to the label's text.
  auto named = card(here, true);
  EXPECT_EQ(named->lblName()->text(), "甲店");
  EXPECT_EQ(named->lblDistance()->text(), "  0m");
  EXPECT_FALSE(named->lblDistance()->isHidden());
  EXPECT_DOUBLE_EQ(named->lblInfo()->frame().origin.y, named->lblName()->frame().maxY() + 7);

  auto plain = card(here, false);
  EXPECT_TRUE(plain->lblName()->isHidden());
  EXPECT_TRUE(plain->lblDistance()->isHidden());
  // The plain layout leaves the distance unfilled as well as hidden, so showing the label later
  // would not bring up a value.
  EXPECT_EQ(plain->lblDistance()->text(), "");

  // A shop with a longitude but no latitude gets an empty distance instead of one measured from a
  // latitude of zero.
  const auto noLatitude = deal({{"store_info", {{"store_name", "乙店"}, {"store_longitude", 116.4}}}});
  EXPECT_EQ(card(noLatitude, true)->lblDistance()->text(), "");

  // Without the shop line the deal name takes its measured height, and the prices follow it.
  const auto longName = deal({{"coupons_name", std::string(60, 'a')}});
  // Sixty letters need more than one line, so the label must grow past 20 points. The price row is
  // checked against the label's end, not against a fixed position.
  auto tall = card(longName, false);
  EXPECT_GT(tall->lblInfo()->frame().size.height, 20);
  EXPECT_DOUBLE_EQ(tall->priceImage()->frame().origin.y, tall->lblInfo()->frame().maxY() + 20);
}

// The first deal has a sold-out stock, a shop name and a distance, and the second has none of
// them, so anything left over shows up in the checks.
TEST(StoreGroupCard, ReusedCellKeepsNothingOfItsEarlierDeal) {
  lqtest::FixedTextMeasuring measuring;
  auto grid = kit::make<lq::WaterfallGridView>();
  grid->initWithFrame({0, 0, 375, 667});
  auto cell = kit::make<VZStoreGroupCell>();
  cell->initWithFrame({0, 0, 375, 101});
  cell->setIsShowName(true);
  cell->fillCellWithObject(
      *grid,
      deal({{"coupons_name", "旧"},
            {"coupons_stock", 0},
            {"store_info", {{"store_name", "旧店"}, {"store_latitude", 39.9}, {"store_longitude", 116.4}}}}),
      0);
  cell->layoutSubviews();
  // Without the mark on the first deal, its absence on the second would prove nothing.
  ASSERT_TRUE(cell->groupView()->hasSoldOutImage());
  cell->prepareForReuse();
  // Reuse drops the whole card view and the next fill makes a new one. The layout choice survives
  // because the cell holds it: isShowName is still true without being set again.
  EXPECT_FALSE(cell->groupView());
  cell->fillCellWithObject(*grid, deal({{"coupons_name", "新"}, {"buy_instance_amount", 12}}), 1);
  cell->layoutSubviews();
  const auto& v = cell->groupView();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->isShowName());
  EXPECT_EQ(v->lblInfo()->text(), "新");
  EXPECT_EQ(v->lblName()->text(), "");
  EXPECT_EQ(v->lblDistance()->text(), "");
  EXPECT_FALSE(v->hasSoldOutImage());
  EXPECT_EQ(v->lblBuyNum()->text(), "12人购买");
  // The new card must be the only one in the cell. An old view still attached would make the count
  // one higher.
  EXPECT_EQ(cell->subviews().size(), 1u + (cell->contentView() ? 1u : 0u));
  EXPECT_DOUBLE_EQ(VZStoreGroupCell::rowHeightForObject(nullptr, 375), 101);
}

}  // namespace
