// The confirmation page against the development service: the sample account's unpaid group-deal
// order paid from the balance with the pay password, the balance and the order read back after a
// restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "order/deals/VZOrderConfirmController.h"
#include "pay/VZPayResultController.h"
#include "pay/VZPayService.h"
#include "pay/VZPaymentCheck.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "support/TestWindow.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/routes/VZOrderRoutes.h"

namespace {

using nlohmann::json;

constexpr const char* kUnpaid = "LQ20261210002";
constexpr const char* kPayPassword = "123456";

class DevServiceOrderPay : public devtest::DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  void TearDown() override {
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }
  // The unpaid orders of the "我的团购" list, as its pay button hands them on.
  std::shared_ptr<VZCouponsItem> unpaidOrder(const std::string& orderId) {
    auto pay = kit::make<VZPayService>();
    pay->init();
    std::shared_ptr<VZCouponsItem> found;
    bool done = false;
    pay->getOrderList(
        {{"order_status", "1"}}, false,
        [&](const std::string&, const VZPayService::CouponsList& orders) {
          for (const auto& o : orders)
            if (o->order_id == orderId) found = o;
          done = true;
        },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return found;
  }
  int64_t balance() { return send("api/finance/user/balance").response["content"]["balance"].get<int64_t>(); }
  // Signs the sample account in and records its profile in the session, as the Me page does (the
  // session then knows the pay password is set).
  void signIn() {
    login();
    auto users = kit::make<VZUserService>();
    users->init();
    bool done = false;
    users->sendUserHome(
        json::object(),
        [&](const std::string&, const std::shared_ptr<VZUserInfoItem>& user) {
          if (user) user->copyToSession(*GlobalDataModel::sharedInstance());
          done = true;
        },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  }

  // The confirmation page of the unpaid order as the "我的团购" list opens it, shown in a window,
  // once it has the balance; the balance row is chosen and "确认支付" tapped.
  std::shared_ptr<VZOrderConfirmController> payFromBalance(const std::shared_ptr<VZCouponsItem>& order) {
    VZRoutes::DealOrderConfirmation c;
    c.orderCount = std::to_string(order->total_items_num.value_or(1));
    c.orderType = "coupons";
    c.orderID = kUnpaid;
    c.orderInfo = order;
    c.rePay = true;
    auto page = std::dynamic_pointer_cast<VZOrderConfirmController>(VZRoutes::dealOrderConfirm(c));
    auto root = kit::make<kit::ViewController>();
    root->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    EXPECT_TRUE(lqtest::runUntil([&] { return page->myBalance().has_value(); }, 10));
    page->payTypeTableView()->tapRowForTests({0, 1});
    page->pay();
    return page;
  }

  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(DevServiceOrderPay, AnUnpaidOrderPaidFromTheBalanceStaysPaidAfterARestart) {
  signIn();
  const int64_t before = balance();
  auto order = unpaidOrder(kUnpaid);
  ASSERT_TRUE(order);
  ASSERT_TRUE(order->paying_price);
  const int64_t due = *order->paying_price;
  ASSERT_GE(before, due) << "the sample account's balance covers its unpaid order";

  auto page = payFromBalance(order);
  EXPECT_EQ(page->myBalance(), before);
  ASSERT_TRUE(page->psdBoard()) << "the sample account has a pay password";
  ASSERT_TRUE(kit::input::type(kPayPassword));
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->psdBoard(); }, 10));
  lqtest::clock().advance(VZPaymentCheck::kDelay);
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }, 10));
  lqtest::clock().advance(1);
  auto result = std::dynamic_pointer_cast<VZPayResultController>(nav->topViewController());
  ASSERT_TRUE(result) << "the service confirmed the payment";
  EXPECT_EQ(result->result(), 0);

  ASSERT_TRUE(restart());
  login();
  EXPECT_EQ(balance(), before - due);
  const auto paid = send("api/get_payment_result", {{"order_id", kUnpaid}});
  EXPECT_EQ(paid.response["content"], "done");
  EXPECT_FALSE(unpaidOrder(kUnpaid)) << "the order left the unpaid list";
}

TEST_F(DevServiceOrderPay, AWrongPayPasswordClearsTheDigitsAndPaysNothing) {
  signIn();
  const int64_t before = balance();
  auto order = unpaidOrder(kUnpaid);
  ASSERT_TRUE(order);
  auto page = payFromBalance(order);
  auto sheet = page->psdBoard();
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(kit::input::type("654321"));
  ASSERT_TRUE(lqtest::runUntil([&] { return sheet->enteredDigits() == 0; }, 10));
  EXPECT_EQ(page->psdBoard(), sheet);
  EXPECT_EQ(balance(), before);
  sheet->cancleAction();
}

}  // namespace
