// The price breakdown rows of a booking order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "order/commit/VZConsumeInHomePayCell.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"

namespace {

using nlohmann::json;

// Fills the order through lq::mapInto, so amounts pass the same way whether they are texts or
// numbers: 128 later reads 128.00 and "168.5" reads 168.50. The instalment flag and the packet
// arguments are what the tests vary; the remaining amounts are fixed.
std::shared_ptr<VZSubscribeOrderInfo> order(bool twice, const json& redPrice, const json& reds) {
  json payInfo = {{"payed_twice", twice}, {"total_price", "128.00"}, {"save_pay", "10.00"},
                  {"first_pay", "64.00"}, {"paying_price", "54.00"}, {"reds", reds}};
  // A null leaves the key out altogether, so the order has no packet amount at all. The list is
  // treated differently: its key is always written, even when the value is null.
  if (!redPrice.is_null()) payInfo["red_price"] = redPrice;
  auto o = kit::make<VZSubscribeOrderInfo>();
  lq::mapInto(*o, json{{"goods_title", "上门美甲"},
                       {"goods_price", 128},
                       {"goods_original_price", "168.5"},
                       {"order_info", payInfo}});
  return o;
}

// A fresh cell of price-row height, not yet laid out. The test of the goods row gives it 94 points
// instead.
std::shared_ptr<VZConsumeInHomePayCell> cell() {
  auto c = kit::make<VZConsumeInHomePayCell>();
  c->initWithStyle(kit::TableViewCellStyle::Default, "price");
  c->setFrame({0, 0, 375, 44});
  return c;
}

TEST(HomePriceCell, RowsFollowInstalmentsAndRedPacket) {
  struct Row {
    // Row 1 is the service fee in each case. A packet puts its own row in front of the payments
    // and moves them down by one: the remaining amount goes from index 3 to 4, and in instalments
    // the first payment goes from 2 to 3. The amount of the packet row comes from save_pay, not
    // from red_price: with a red_price of 0 and one packet in the list it still reads 10.00.
    bool twice;
    json redPrice, reds;
    int64_t index;
    const char* caption;
    const char* amount;
  } rows[] = {
      {false, nullptr, json::array(), 1, "上门服务费用", "￥ 0.00"},
      {true, "5", json::array({1}), 1, "上门服务费用", "￥ 0.00"},
      {false, nullptr, json::array(), 2, "总金额", "￥ 128.00"},
      {false, nullptr, json::array(), 3, "还需支付", "￥ 54.00"},
      {false, "10", json::array(), 3, "使用红包", "-￥ 10.00"},
      {false, 0, json::array({{{"red_id", "r1"}}}), 3, "使用红包", "-￥ 10.00"},
      {false, "10", json::array(), 4, "还需支付", "￥54.00"},
      {true, nullptr, json::array(), 2, "首次支付", "￥ 64.00"},
      {true, nullptr, json::array(), 3, "还需支付", "￥54.00"},
      {true, "10", json::array(), 2, "使用红包", "-￥ 10.00"},
      {true, "10", json::array(), 3, "首次支付", "￥ 64.00"},
      {true, "10", json::array(), 4, "还需支付", "￥54.00"},
  };
  for (const auto& row : rows) {
    auto c = cell();
    c->fillOrderConsumeInHomePayCellData(order(row.twice, row.redPrice, row.reds), row.index);
    const std::string where = std::to_string(row.index) + (row.twice ? " twice " : " once ") + row.redPrice.dump();
    EXPECT_EQ(c->lblName()->text(), row.caption) << where;
    EXPECT_EQ(c->lblDetail()->text(), row.amount) << where;
    c->layoutIfNeeded();
    EXPECT_FALSE(c->lblDetail()->isHidden()) << where;
    // The cell serves the goods row and the price rows alike, so the goods' views have to be
    // hidden whenever a price is shown.
    EXPECT_TRUE(c->goodsImage()->isHidden()) << where;
  }
}

TEST(HomePriceCell, HeightsCountARedPacketByAmountOrByList) {
  struct Row {
    json redPrice, reds;
    // The goods row and three price rows make 94 + 3 * 44 = 226; a packet adds one more row, 270.
    // Either sign of a packet is enough: an amount above zero with an empty list, or a filled list
    // with an amount of 0. A text of "0.00" counts as no amount, and a null list as an empty one.
    double block;
  } rows[] = {{nullptr, json::array(), 226},
              {0, json::array(), 226},
              {"0.00", nullptr, 226},
              {0, json::array({1}), 270},
              {"3", json::array(), 270}};
  for (const auto& row : rows) {
    auto o = order(false, row.redPrice, row.reds);
    EXPECT_EQ(VZConsumeInHomePayCell::getAllOrderConsumeInHomePayCellHeight(o), row.block) << row.redPrice.dump();
    // The height of a single row depends on its index alone. Index 4 is asked for orders without a
    // packet too and still gives 44, though the block height leaves that row out.
    for (int64_t i = 0; i < 5; ++i)
      EXPECT_EQ(VZConsumeInHomePayCell::getOrderConsemeInHomePayCellHeight(o, i), i == 0 ? 94 : 44);
  }
}

TEST(HomePriceCell, GoodsRowShowsPricesAndAnotherIndexSetsNothing) {
  auto c = cell();
  c->setFrame({0, 0, 375, 94});
  auto o = order(false, nullptr, json::array());
  c->fillOrderConsumeInHomePayCellData(o, 0);
  c->layoutIfNeeded();
  EXPECT_EQ(c->lblGoodsTitle()->text(), "上门美甲");
  // The goods row shows bare amounts, unlike the price rows, which put the currency sign in front.
  EXPECT_EQ(c->lblGoodsPrice()->text(), "128.00");
  EXPECT_EQ(c->lblOrderPrice()->text(), "168.50");
  EXPECT_FALSE(c->goodsImage()->image()) << "an order without pictures leaves the picture empty";
  EXPECT_TRUE(c->lblName()->isHidden());
  EXPECT_EQ(c->goodsImage()->frame(), kit::Rect(15, 8, 89, 73));
  const auto price = c->lblGoodsPrice()->frame();
  const auto list = c->lblOrderPrice()->frame();
  EXPECT_GT(list.origin.x, price.origin.x + price.size.width) << "the list price stands right of the price";
  const auto strike = c->middleLine()->frame();
  // The line runs through the middle of the list price and has to reach at least its right end, so
  // that the whole amount is struck out.
  EXPECT_EQ(strike.origin.y, list.origin.y + list.size.height / 2);
  EXPECT_GE(strike.origin.x + strike.size.width, list.origin.x + list.size.width);

  // Reused for a price row, the goods views hide; an index above 4 keeps the last texts.
  c->fillOrderConsumeInHomePayCellData(o, 2);
  // Hiding has to be checked on the cell that has just shown the goods; a fresh one could not show
  // that the earlier views were put away.
  c->layoutIfNeeded();
  EXPECT_TRUE(c->orderPriceImage()->isHidden());
  c->fillOrderConsumeInHomePayCellData(o, 5);
  EXPECT_EQ(c->lblName()->text(), "总金额");
}

}  // namespace
