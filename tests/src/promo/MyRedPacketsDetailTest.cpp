/*
 * Checks the detail page of a single red packet, from its header texts to the shops where it can
 * be used. A platform packet is complete by itself and sends no request, whereas a shop packet
 * needs a position first and then asks the service for its shops once. Tests supply that position
 * either through the shared location model before the page opens or by calling the page's location
 * callbacks afterwards. Waiting for the request and waiting for its answer to reach the page are
 * separate steps.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "kit/lists/TableView.h"
#include "kit/location/Location.h"
#include "promo/redpackets/VZRedPacketDetailTableViewCell.h"
#include "promo/redpackets/VZRedPacketDetaildViewController.h"
#include "promo/redpackets/VZRedPacketHeaderView.h"
#include "service/location/VZLocationModel.h"
#include "service/records/VZRedPacketItem.h"
#include "support/ScreenCheck.h"

namespace {

using namespace promotest;

constexpr const char* kShops = "/mapi/get_one_user_red_packet";

// The root id is what the shop request is expected to send as "red_id". Both dates are in UTC, and
// the end is late enough in the day to fall on the next date in local time.
std::shared_ptr<VZRedPacketItem> packet(int64_t type, std::optional<int64_t> status = 1) {
  auto item = std::make_shared<VZRedPacketItem>();
  item->red_type = type;
  item->red_status = status;
  item->red_root_id = "77";
  item->red_name = "春季红包";
  item->red_value = "20";
  item->red_start = "2026-12-01 00:00:00.000+0000";
  item->red_end = "2026-12-31 20:00:00.000+0000";
  item->red_statement = "全场美甲满100元可用，每单限用一个";
  return item;
}

std::shared_ptr<kit::Location> fix(double latitude, double longitude) {
  auto location = kit::make<kit::Location>();
  location->initWithLatitude(latitude, longitude);
  return location;
}

class MyRedPacketsDetail : public PromoPagesTest {
 protected:
  // The location model is shared between tests, so a position left by an earlier one is cleared
  // here; otherwise a shop packet would load at once. The prepared answer holds one shop, which is
  // why tests wait for exactly one entry.
  void SetUp() override {
    PromoPagesTest::SetUp();
    signIn();
    VZLocationModel::shareIntance()->setUserLocation(nullptr);
    service.onJson(kShops, ok(json{{"store_scopes", json::array({{{"store_id", 10},
                                                                  {"store_name", "甲漆坊旗舰店"},
                                                                  {"store_address", "漕溪北路88号"}}})}}));
  }
  // The packet is set before the push, since the page decides from it, once shown, whether to load
  // shops.
  std::shared_ptr<VZRedPacketDetaildViewController> open(const std::shared_ptr<VZRedPacketItem>& item) {
    auto detail = kit::make<VZRedPacketDetaildViewController>();
    detail->initWithShowBackButton(true, false, true);
    detail->setRedItem(item);
    return push(detail);
  }
  // Gives null when the row has no cell or one of another class, and looks only in section 0.
  std::shared_ptr<VZRedPacketDetailTableViewCell> row(VZRedPacketDetaildViewController& page, int64_t index) {
    return std::dynamic_pointer_cast<VZRedPacketDetailTableViewCell>(
        page.tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(index, 0)));
  }
  static std::shared_ptr<VZRedPacketHeaderView> headerOf(VZRedPacketDetaildViewController& page) {
    return std::dynamic_pointer_cast<VZRedPacketHeaderView>(page.tableView()->tableHeaderView());
  }
};

TEST_F(MyRedPacketsDetail, APlatformPacketShowsItsStatementAndAsksNothing) {
  // A position is known here on purpose: the missing request is then due to the packet's kind and
  // not to a missing fix.
  VZLocationModel::shareIntance()->setUserLocation(fix(31.2, 121.4));
  auto page = open(packet(1));
  settle();
  EXPECT_EQ(page->title(), "红包详情");
  ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
  auto only = row(*page, 0);
  EXPECT_EQ(only->inForLabel()->text(), "全国店铺均可使用");
  EXPECT_EQ(only->tipsLabel()->text(), "全场美甲满100元可用，每单限用一个");
  EXPECT_EQ(only->nameLabel()->text(), "");
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"红包详情", "春季红包", "20元", "未使用", "适用商铺", "全国店铺均可使用"}));
  // The single row is a statement, not a shop, so a tap must leave this page on top.
  page->tableView()->tapRowForTests(kit::IndexPath::indexPathForRow(0, 0));
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(service.requestCount(kShops), 0u);
}

TEST_F(MyRedPacketsDetail, HeaderTextsByValueAndState) {
  struct Case {
    std::string value;
    std::optional<int64_t> status;
    std::string amount;
    std::optional<std::string> state;
  };
  // Amounts are rounded to whole numbers with halves going to the even neighbour: 7.5 becomes 8,
  // but 4.5 becomes 4. State 4 has no text, so the button must have no title at all rather than an
  // empty one.
  const std::vector<Case> cases = {{"20", 1, "20元", "未使用"},
                                   {"7.5", 2, "8元", "已使用"},
                                   {"4.5", 3, "4元", "已过期"},
                                   {"5", 4, "5元", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    auto item = packet(1, c.status);
    item->red_value = c.value;
    auto header = kit::make<VZRedPacketHeaderView>();
    header->initWithFrame({0, 0, 375, 278}, item);
    EXPECT_EQ(header->amountLabel()->text(), c.amount);
    EXPECT_EQ(header->stateButton()->titleForState(kit::ControlStateNormal), c.state);
    EXPECT_EQ(header->nameLabel()->text(), "春季红包");
    // The end, late in the UTC day, reads as the next local day.
    EXPECT_EQ(header->periodLabel()->text(), "使用期限：2026-12-01至2027-01-01");
    // With a width of 86 the button ends at 274 + 86 = 360, 15 points from the right edge.
    EXPECT_EQ(header->stateButton()->frame(), (kit::Rect{274, 230, 86, 26}));
  }
}

TEST_F(MyRedPacketsDetail, AShopPacketWaitsForTheFirstFixAndLoadsOnce) {
  auto page = open(packet(0));
  settle();
  EXPECT_EQ(service.requestCount(kShops), 0u);
  // The callback is called directly, as the location service would do on its first fix.
  page->didMAlocationSuccess(fix(31.188, 121.437));
  waitFor(kShops);
  // Coordinates are sent as text with six decimals, so 31.188 is expected as "31.188000".
  EXPECT_EQ(formOf(kShops), (json{{"red_id", "77"}, {"latitude", "31.188000"}, {"longitude", "121.437000"}}));
  // The request having arrived does not mean that the page has handled the answer, so the test
  // also waits for the array to fill before it reads a row.
  until([&] { return page->redShopDataArray().size() == 1; });
  settle();
  auto shop = row(*page, 0);
  EXPECT_EQ(shop->nameLabel()->text(), "甲漆坊旗舰店");
  EXPECT_EQ(shop->placeLabel()->text(), "店铺地址 : 漕溪北路88号");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"适用商铺", "甲漆坊旗舰店", "店铺地址 : 漕溪北路88号"}));

  // A later fix changes the position but loads nothing.
  page->didMAlocationSuccess(fix(30.0, 120.0));
  settle();
  EXPECT_EQ(page->lattude(), "30.000000");
  EXPECT_EQ(service.requestCount(kShops), 1u);

  // The footer never adds rows; a tap opens the shop.
  page->loadMoreData();
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
  page->tableView()->tapRowForTests(kit::IndexPath::indexPathForRow(0, 0));
  settle();
  EXPECT_NE(nav->topViewController(), page);
}

TEST_F(MyRedPacketsDetail, AKnownFixLoadsAtOnceAndAFailureStaysSilent) {
  // Code 0 marks a failure, unlike the code 1 that ok() writes. The test relies on this answer
  // taking the place of the one prepared in SetUp.
  service.onJson(kShops, json{{"code", 0}, {"msg", "x"}, {"message", "出错了"}}.dump());
  VZLocationModel::shareIntance()->setUserLocation(fix(31.2, 121.4));
  auto page = open(packet(0));
  waitFor(kShops);
  settle();
  EXPECT_TRUE(page->redShopDataArray().empty());
  // The answer carries a message, yet none of it may reach the user as a tip.
  EXPECT_EQ(tipText(), "");
}

TEST_F(MyRedPacketsDetail, ALocationErrorShowsTheTipAndSendsNothing) {
  auto page = open(packet(0));
  page->didMALocationFailWithError(kit::Error{"kCLErrorDomain", 1});
  // The tip is read before settle() moves the clock forward, as a tip may be shown only for a
  // time.
  EXPECT_NE(tipText(), "");
  settle();
  EXPECT_EQ(service.requestCount(kShops), 0u);
}

}  // namespace
