// Buying a group deal against the development service: the sample account submits two vouchers of
// a deal from its submission screen and finds the unpaid order in its order list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "deal/VZVoucherController.h"
#include "devservice/Store.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/core/Money.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "order/deals/VZOrderConfirmController.h"
#include "order/deals/VZSummitOrderController.h"
#include "order/deals/summitOrderView.h"
#include "order/deals/verifyPhoneNumber.h"
#include "pay/VZPayService.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "support/TestWindow.h"
#include "ui/pay/payView.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZOrderRoutes.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

class DevServiceDealOrder : public DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  void TearDown() override {
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }
  std::vector<std::shared_ptr<VZCouponsItem>> unpaidOrders() {
    auto pay = kit::make<VZPayService>();
    pay->init();
    std::vector<std::shared_ptr<VZCouponsItem>> out;
    bool done = false;
    pay->getOrderList(
        {{"order_status", "1"}}, false,
        [&](const std::string&, const std::vector<std::shared_ptr<VZCouponsItem>>& list) { out = list, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return out;
  }
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(DevServiceDealOrder, TheSampleAccountSubmitsTwoVouchersAndFindsTheOrderInItsList) {
  login();
  const size_t before = unpaidOrders().size();
  auto root = kit::make<kit::ViewController>();
  root->init();
  nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(root);
  window = lqtest::keyWindow(nav);
  // 蜜桃美甲's deal, of which the account holds no voucher (her order of it is refunded).
  auto dealPage = std::dynamic_pointer_cast<VZVoucherController>(VZRoutes::voucher(6));
  nav->pushViewController(dealPage, false);
  ASSERT_TRUE(lqtest::runUntil([&] { return dealPage->item() && dealPage->item()->real_price; }, 10));

  auto page = std::dynamic_pointer_cast<VZSummitOrderController>(VZRoutes::summitOrder(dealPage->item()));
  nav->pushViewController(page, false);
  window->layoutIfNeeded();
  // The sample account has a bound number: the block shows it read-only.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->numberView()->hasBind(); }, 10));
  kit::input::tap(page->topView()->plusBtn());
  EXPECT_EQ(page->topView()->orderCount()->text(), "2");
  kit::input::tap(page->payView()->payButton());
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }, 10));
  auto confirm = std::dynamic_pointer_cast<VZOrderConfirmController>(nav->topViewController());
  ASSERT_TRUE(confirm);
  ASSERT_TRUE(page->myItem() && page->myItem()->order_id);
  EXPECT_EQ(page->myItem()->order_price, 2 * *dealPage->item()->real_price);
  EXPECT_EQ(page->myItem()->paying_price, page->myItem()->order_price);

  const auto orders = unpaidOrders();
  ASSERT_EQ(orders.size(), before + 1);
  std::shared_ptr<VZCouponsItem> created;
  for (const auto& o : orders)
    if (o->order_id == page->myItem()->order_id) created = o;
  ASSERT_TRUE(created);
  EXPECT_EQ(created->total_items_num, 2);
  EXPECT_EQ(created->order_title, dealPage->item()->coupons_name);
}

TEST_F(DevServiceDealOrder, AShopRedPacketLowersTheDealPaymentAndIsUsedOnce) {
  login();
  auto order = [&] {
    auto o = send(
        "api/add_to_order",
        {{"goods_list", "coupons_7_1"}, {"order_price", "99.00"}, {"mobilephone", devservice::Server::kSampleAccount}});
    EXPECT_EQ(o.successes, 1) << o.response.dump();
    return o.response["content"]["order_id"].get<std::string>();
  };
  auto balance = [&] { return send("api/finance/user/balance").response["content"]["balance"].get<int64_t>(); };
  const std::string first = order(), second = order();
  const int64_t before = balance();
  ASSERT_GE(before, 9100);

  // A packet of another shop, or not hers, pays nothing.
  for (const char* list : {"PT_USED_u1p_used", "SH9999_u1s1", "u1s1"}) {
    auto refused = send("api/pay_order",
                        {{"order_id", first}, {"third_party", "balance"}, {"user_pwd", "123456"}, {"red_list", list}});
    EXPECT_EQ(refused.failures, 1) << list;
  }
  EXPECT_EQ(balance(), before);

  auto paid =
      send("api/pay_order",
           {{"order_id", first}, {"third_party", "balance"}, {"user_pwd", "123456"}, {"red_list", "SH0800_u1s1"}});
  ASSERT_EQ(paid.successes, 1) << paid.response.dump();
  EXPECT_EQ(balance(), before - 9100);
  EXPECT_EQ(send("api/get_payment_result", {{"order_id", first}}).response["content"], "done");
  // The packet is used: the second order cannot take it.
  auto again =
      send("api/pay_order",
           {{"order_id", second}, {"third_party", "balance"}, {"user_pwd", "123456"}, {"red_list", "SH0800_u1s1"}});
  EXPECT_EQ(again.failures, 1);
  EXPECT_EQ(send("api/get_payment_result", {{"order_id", second}}).response["content"], "wait");
}

TEST_F(DevServiceDealOrder, AnOrderThatBreaksTheDealsRulesIsRefused) {
  login();
  struct Case {
    const char* name;
    json form;
  } cases[] = {
      {"price not the deal's", {{"goods_list", "coupons_1_1"}, {"order_price", "0.01"}}},
      {"above the limit", {{"goods_list", "coupons_1_3"}, {"order_price", "297.00"}}},
      {"no quantity", {{"goods_list", "coupons_1_0"}, {"order_price", "0.00"}}},
      {"no deal", {{"goods_list", "coupons_x_1"}, {"order_price", "99.00"}}},
  };
  for (auto& c : cases) {
    c.form["mobilephone"] = devservice::Server::kSampleAccount;
    auto o = send("api/add_to_order", c.form);
    EXPECT_EQ(o.failures, 1) << c.name << " " << o.response.dump();
  }
  // Signed out, the bind status says so whatever number it asks about.
  GlobalDataModel::sharedInstance()->loginOut();
  EXPECT_EQ(send("mapi/mobile_bind_status", {{"mobilephone", devservice::Server::kSampleAccount}}).response["is_login"],
            0);
}

// A deal's limit per person counts the vouchers of it she holds across her orders: those of paid
// orders but the ones refunded or in refund, and those of unpaid orders not cancelled.
TEST_F(DevServiceDealOrder, TheLimitPerPersonCountsTheVouchersOfAllHerOrders) {
  login();
  auto order = [&](int deal, int count) {
    return send("api/add_to_order", {{"goods_list", "coupons_" + std::to_string(deal) + "_" + std::to_string(count)},
                                     {"order_price", std::to_string(99 * count) + ".00"},
                                     {"mobilephone", devservice::Server::kSampleAccount}});
  };
  // The sample orders: of deal 1 (four a person) four bought and one refunded, and of deals of two
  // a person: of deal 4 two bought and one in refund, of deal 6 one refunded, of deal 8 one
  // cancelled.
  const struct {
    int deal, count;
    const char* code;
  } cases[] = {{1, 1, "1"}, {1, 1, "9505"}, {4, 1, "1"}, {4, 1, "9505"}, {6, 2, "1"}, {6, 1, "9505"}, {8, 2, "1"}};
  std::string six;
  for (const auto& c : cases) {
    const auto o = order(c.deal, c.count);
    EXPECT_EQ(codeOf(o), c.code) << c.deal << " x" << c.count << ": " << o.response.dump();
    if (c.code == std::string("9505")) {
      EXPECT_EQ(o.response.value("message", ""), "超过每人限购数量");
    }
    if (c.deal == 6 && codeOf(o) == "1") six = o.response["content"]["order_id"];
  }
  // The unpaid order cancelled, its vouchers may be bought again.
  ASSERT_EQ(send("api/cancel_order", {{"order_id", six}}).response["content"], "done");
  EXPECT_EQ(codeOf(order(6, 2)), "1");

  // Unpaid orders of before that hold more together than the limit: the first is paid, the second
  // not (the unpaid order of deal 8 above counts for new orders, not for payments).
  {
    devservice::Store books;
    ASSERT_TRUE(books.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
    books.exec("UPDATE profiles SET balance = 100000 WHERE user_id = 1");
    for (const char* id : {"OLD1", "OLD2"})
      books.exec(
          "INSERT INTO deal_orders (order_id, user_id, coupons_id, store_id, order_title, order_fen, payed_fen, "
          "pay_fen, total_items_num, mix_status, create_time) VALUES (?, 1, 8, 11, '滨江小美双人套餐', 19800, 0, 0, 2, "
          "2, '2026-12-01 10:00:00')",
          {std::string(id)});
  }
  auto pay = [&](const char* id) {
    return codeOf(send("api/pay_order", {{"order_id", id}, {"third_party", "balance"}, {"user_pwd", "123456"}}));
  };
  EXPECT_EQ(pay("OLD1"), "1");
  EXPECT_EQ(pay("OLD2"), "9505");
  EXPECT_EQ(send("api/get_payment_result", {{"order_id", "OLD2"}}).response["content"], "wait");
}

// The sample account may buy every deal at least once: what her sample orders hold leaves room
// within each deal's limit per person, but for the platform's voucher of one a person, whose
// unpaid order she holds to pay.
TEST_F(DevServiceDealOrder, TheSampleAccountMayBuyEveryDeal) {
  login();
  devservice::Store books;
  ASSERT_TRUE(books.open(kit::fs::join(server.dataDir(), "devservice.sqlite")));
  const json deals = books.rows("SELECT id, coupons_name, real_fen FROM deals WHERE id <> 9 ORDER BY id");
  ASSERT_GE(deals.size(), 8u);
  for (const auto& d : deals) {
    const auto o = send("api/add_to_order", {{"goods_list", "coupons_" + lq::convert::describe(d["id"]) + "_1"},
                                             {"order_price", kit::money::yuanOfFen(d["real_fen"].get<int64_t>())},
                                             {"mobilephone", devservice::Server::kSampleAccount}});
    EXPECT_EQ(codeOf(o), "1") << d.dump() << ": " << o.response.dump();
  }
}

}  // namespace
