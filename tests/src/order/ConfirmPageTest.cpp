// The order confirmation page: what it shows, the checks before paying, the free order, the
// payment check after a success, going back and cancelling.
#include "ConfirmPageFixture.h"
#include "common/SDKCallLog.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/views/Input.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/deals/confirmTop.h"
#include "pay/VZPayResultController.h"
#include "pay/VZPaymentCheck.h"
#include "ui/pay/payView.h"
#include "wechat/WXApi.h"

namespace ordertest {
namespace {

// Drives the confirmation page through its public methods and compares what it shows with what the
// loopback service received. Most tests follow one path: set the service's answer, open the page,
// choose a row, pay or cancel, then wait for a tip, a loading text or a new top screen. Network
// answers need the loop to run in real time, while the payment check, tips and transitions follow
// the test clock, which each test moves itself. Table-driven tests open a new page for each row
// against the same service, so request counts add up and are compared with a count taken earlier.
class ConfirmPage : public ConfirmPageTest {};

TEST_F(ConfirmPage, ShowsTheAmountsOfItsPriceSourceAndADiscountRowOnlyWithARedPacket) {
  struct Row {
    Opening opening;
    const char* total;
    const char* due;
    double headerHeight;
  } rows[] = {
      {{.rePay = false, .paying = "30.00", .total = "40.00"}, "￥40.00", "30.00", 91},
      {{.rePay = true, .paying = "12.5", .total = 20}, "￥20.00", "12.50", 91},
      {{.rePay = false, .paying = "30.00", .total = "40.00", .redValue = "10"},
       "￥40.00",
       "30.00",
       confirmTop::kHeight},
      {{.rePay = false, .withMyItem = false}, "￥0.00", "0.00", 91},
  };
  for (const auto& row : rows) {
    open(row.opening);
    const auto& header = page->confirmTopView();
    EXPECT_EQ(header->order_count()->text(), "2");
    EXPECT_EQ(header->order_total()->text(), row.total) << row.total;
    EXPECT_EQ(page->payView()->totalLabel()->text(), row.due) << row.total;
    EXPECT_DOUBLE_EQ(header->frame().size.height, row.headerHeight) << row.total;
    if (!row.opening.redValue.empty()) {
      EXPECT_EQ(header->redValueLabel()->text(), "-￥10.00");
    }
    // Puts this round's window away before the next open() shows another page.
    window->setHidden(true);
  }
}

TEST_F(ConfirmPage, RowsReadTheirPayTypesAndTheBalanceRowShowsTheBalanceOnceLoaded) {
  // Must come before open(), which would otherwise wait for a balance that the service is holding
  // back.
  holdBalance();
  open();
  // The request has to be at the service before it can be released below.
  ASSERT_TRUE(service.waitForHeld("api/finance/user/balance", 1));
  EXPECT_EQ(page->payMent(), VZPayChannel::Alipay);
  EXPECT_TRUE(row(0)->isSelected());
  const char* names[] = {"支付宝支付", "我的余额支付", "微信支付", "百度支付"};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(row(r)->typeNameLabel()->text(), names[r]) << r;

  // The balance row chosen before the balance arrives stays chosen when its row reloads.
  page->payTypeTableView()->tapRowForTests({0, 1});
  // The choice takes effect at once, with the balance still unknown and the row's name still
  // without an amount.
  EXPECT_EQ(page->payMent(), VZPayChannel::Balance);
  EXPECT_FALSE(row(0)->isSelected());
  service.releaseAll("api/finance/user/balance");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->myBalance().has_value(); }));
  // The balance counts hundredths: 5000 is shown as ￥50.00 in the row.
  EXPECT_EQ(*page->myBalance(), 5000);
  EXPECT_EQ(row(1)->typeNameLabel()->text(), "我的余额支付(￥50.00)");
  EXPECT_TRUE(row(1)->isSelected());
  EXPECT_EQ(page->payMent(), VZPayChannel::Balance);

  // Choosing another row must also clear the mark of a row that was reloaded while it was chosen.
  page->payTypeTableView()->tapRowForTests({0, 0});
  EXPECT_EQ(page->payMent(), VZPayChannel::Alipay);
  EXPECT_FALSE(row(1)->isSelected()) << "the balance row's mark is cleared";
  page->payTypeTableView()->tapRowForTests({0, 2});
  EXPECT_EQ(page->payMent(), VZPayChannel::WeChatPay);
  page->payTypeTableView()->tapRowForTests({0, 3});
  EXPECT_EQ(page->payMent(), VZPayChannel::BaiduWeb);
}

// Each row breaks one condition for paying and expects its tip with no pay order sent. A missing
// WeChat app and one too old for the API share a tip; both rows tap row 2, as the WeChat
// conditions are tested with WeChat chosen.
TEST_F(ConfirmPage, RefusesToPayWithoutNetworkOrderOrWeChatAndSendsNothing) {
  struct Row {
    const char* name;
    bool online, installed, supports;
    std::string orderID;
    int64_t tapRow;
    const char* tip;
  } rows[] = {
      {"no network", false, true, true, "A100", 0, "您当前没有网络,请检查您的网络"},
      {"no order id", true, true, true, "", 0, "未获取支付信息"},
      {"WeChat missing", true, false, true, "A100", 2, "请您先安装微信"},
      {"WeChat too old", true, true, false, "A100", 2, "请您先安装微信"},
  };
  for (const auto& row : rows) {
    open({.orderID = row.orderID});
    WXApi::setInstalledForTests(row.installed);
    WXApi::setSupportsApiForTests(row.supports);
    page->payTypeTableView()->tapRowForTests({0, row.tapRow});
    // The network goes only after open(), which needs it to load the balance.
    kit::Reachability::shared().setStatusForTests(row.online ? kit::Reachability::Status::ReachableViaWiFi
                                                             : kit::Reachability::Status::NotReachable);
    page->pay();
    EXPECT_EQ(tipText(), row.tip) << row.name;
    // Gives a request sent by mistake the time to arrive; without this the count of zero would
    // prove little.
    settle();
    EXPECT_EQ(service.requestCount("api/pay_order"), 0u) << row.name;
    clearTip();
    // The next round's open() waits for the balance again and so needs the network back.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    window->setHidden(true);
  }
}

TEST_F(ConfirmPage, TheButtonSendsTheChosenTypeAndReportsTheTap) {
  SDKCallLog::shared().clear();
  // With "none" as `pay_party` the page only ends its loading view, which the last line waits for,
  // so the test stays with the request itself.
  service.onJson("api/pay_order", answer({{"pay_party", "none"}}));
  open();
  kit::input::tap(page->payView()->payButton());
  ASSERT_TRUE(waitFor("api/pay_order", 1));
  const auto sent = requestsTo("api/pay_order").back();
  EXPECT_EQ(sent.field("third_party"), "alipay");
  EXPECT_EQ(sent.field("order_id"), "A100");
  // The field must be absent, not just empty, when the order is paid by Alipay.
  EXPECT_FALSE(sent.hasField("user_pwd"));
  // Other events may be logged as well, so the whole log is searched for the one that belongs to
  // the button.
  bool reported = false;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    reported =
        reported || (call.operation == "event" && !call.arguments.empty() && call.arguments[0] == "add_querenzhifu");
  EXPECT_TRUE(reported);
  ASSERT_TRUE(lqtest::runUntil([&] { return loadingText().empty(); }));
}

// An amount due of zero, as the text "0.00" or the number 0, makes the order free. The balance row
// is tapped on purpose: the request must still name "free", and neither the password nor the
// balance may get in the way.
TEST_F(ConfirmPage, AnOrderWithNothingToPayIsPaidFreeWhateverRowIsChosen) {
  for (json due : {json("0.00"), json(0)}) {
    service.onJson("api/pay_order", answer({{"pay_party", "free"}}));
    open({.paying = due});
    EXPECT_TRUE(page->isFreePay());
    page->payTypeTableView()->tapRowForTests({0, 1});
    // Taken after open(), which has already asked for the balance once, so that only a request
    // caused by pay() would change it.
    const size_t balances = service.requestCount("api/finance/user/balance");
    const size_t before = service.requestCount("api/pay_order");
    page->pay();
    ASSERT_TRUE(waitFor("api/pay_order", before + 1)) << due.dump();
    EXPECT_EQ(requestsTo("api/pay_order").back().field("third_party"), "free");
    ASSERT_TRUE(lqtest::runUntil([&] { return loadingText() == "正在处理订单"; })) << "the payment check starts";
    EXPECT_EQ(service.requestCount("api/finance/user/balance"), balances) << "the balance is not consulted";
    // Leaves the page while its payment check is still waiting; this test sets no answer for that
    // check.
    nav->popViewControllerAnimated(false);
    window->setHidden(true);
  }
}

// 4 s after a success the service is asked whether the order is paid: "done" opens the result;
// anything else, or no answer, leaves the result unknown on the page, which then asks again and
// never pays the order a second time.
TEST_F(ConfirmPage, TheCheckAfterASuccessOpensTheResultOnlyOnDone) {
  // `check` is the service's answer to the payment check and `paid` picks the branch below. Only
  // the content "done" counts as paid; "waiting", an empty content and a failure code all leave
  // the outcome unknown, for a new order and for one paid again.
  struct Row {
    const char* name;
    lqtest::LoopbackService::Response check;
    bool rePay;
    bool paid;
  } rows[] = {
      {"done", {200, answer("done")}, false, true},
      {"not yet", {200, answer("waiting")}, false, false},
      {"empty", {200, answer("")}, false, false},
      {"not yet, paying again", {200, answer("waiting")}, true, false},
      {"failed", {200, failure("0", "系统繁忙")}, false, false},
  };
  for (const auto& row : rows) {
    // The answer's `pay_party` decides what follows, not the chosen row: Alipay stays chosen here,
    // yet "balance" starts the check without a password sheet.
    service.onJson("api/pay_order", answer({{"pay_party", "balance"}}));
    service.on("api/get_payment_result", row.check);
    auto list = VZRoutes::myCouponsList();
    open({.rePay = row.rePay}, list);
    // Earlier rows have left their requests in the service, so this row's are counted from here.
    const size_t checks = service.requestCount("api/get_payment_result");
    const size_t pays = service.requestCount("api/pay_order");
    page->pay();
    ASSERT_TRUE(lqtest::runUntil([&] { return loadingText() == "正在处理订单"; })) << row.name;
    // Stops just short of the 4 s wait and shows that nothing was asked yet; the 0.1 s below
    // completes it.
    lqtest::clock().advance(3.9);
    settle();
    EXPECT_EQ(service.requestCount("api/get_payment_result"), checks) << row.name;
    lqtest::clock().advance(0.1);
    ASSERT_TRUE(waitFor("api/get_payment_result", checks + 1)) << row.name;
    EXPECT_EQ(requestsTo("api/get_payment_result").back().field("order_id"), "A100");
    if (row.paid) {
      ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; })) << row.name;
      lqtest::clock().advance(1);
      auto result = top<VZPayResultController>();
      ASSERT_TRUE(result) << row.name;
      EXPECT_EQ(result->result(), 0);
      EXPECT_EQ(result->orderName(), "法式渐变美甲套餐");
      EXPECT_EQ(result->orderNumber(), "A100");
      EXPECT_EQ(loadingText(), "") << row.name;
      // Ten seconds would be enough for two more waits of 4 s, so a check that repeats itself
      // would show up in the count.
      lqtest::clock().advance(10);
      settle();
      EXPECT_EQ(service.requestCount("api/get_payment_result"), checks + 1) << "paid: no second check";
    } else {
      // With the outcome unknown the page stays open and its button changes to asking for the
      // result. The second pay() must then add one check (`checks + 2`) and no pay order (`pays +
      // 1`), or the user could be charged twice.
      ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == VZPaymentCheck::kUnknownTip; })) << row.name;
      EXPECT_EQ(loadingText(), "") << row.name;
      EXPECT_EQ(nav->topViewController(), page) << row.name;
      EXPECT_EQ(page->payView()->payButton()->titleForState(kit::ControlStateNormal), "查询支付结果");
      clearTip();
      page->pay();
      ASSERT_TRUE(waitFor("api/get_payment_result", checks + 2)) << row.name;
      EXPECT_EQ(service.requestCount("api/pay_order"), pays + 1) << "never paid twice: " << row.name;
    }
    window->setHidden(true);
  }
}

// Covers both moments of leaving: while the check is waiting, and while the pay request is still
// running.
TEST_F(ConfirmPage, NoCheckRunsOnceThePageIsGone) {
  service.onJson("api/pay_order", answer({{"pay_party", "balance"}}));
  service.onJson("api/get_payment_result", answer("done"));
  open();
  page->pay();
  ASSERT_TRUE(lqtest::runUntil([&] { return loadingText() == "正在处理订单"; }));
  // A weak pointer shows whether the page is really released; the fixture's own reference has to
  // be dropped too, or it would keep the page alive.
  std::weak_ptr<VZOrderConfirmController> gone = page;
  nav->popViewControllerAnimated(false);
  page.reset();
  // Goes past the 4 s after which the check would have run.
  lqtest::clock().advance(5);
  settle();
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 0u);
  EXPECT_FALSE(gone.lock());
  EXPECT_EQ(loadingText(), "");

  // Left while the pay request runs, its success starts no check and leaves no loading view.
  service.hold("api/pay_order");
  open();
  page->pay();
  // Makes sure that the request is under way before the page is left; otherwise this would not
  // test a late answer.
  ASSERT_TRUE(service.waitForHeld("api/pay_order", 1));
  gone = page;
  nav->popViewControllerAnimated(false);
  page.reset();
  service.releaseAll("api/pay_order");
  // The running request may keep the page alive until its answer is delivered, so its end is
  // awaited here instead of being expected at once.
  ASSERT_TRUE(lqtest::runUntil([&] { return !gone.lock(); }));
  lqtest::clock().advance(5);
  settle();
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 0u);
  EXPECT_EQ(loadingText(), "");
}

// The stack is built by hand with a plain screen between the list and the page. Going back has to
// skip that screen and land on the list; popping one screen would end on `between`.
TEST_F(ConfirmPage, GoingBackReturnsToTheFirstListOrShopPageInTheStack) {
  open();
  auto list = VZRoutes::myCouponsList();
  auto between = plainScreen();
  nav->setViewControllers({root, list, between, page}, false);
  page->goBack();
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), list);

  // Without one of those pages, one screen back.
  open();
  page->goBack();
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(ConfirmPage, RefusesTheEdgeSwipeBack) {
  open();
  const auto& swipe = nav->interactivePopGestureRecognizer();
  ASSERT_TRUE(swipe);
  // Puts the question to the page directly, as the recognizer would, so no touch has to be
  // simulated.
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(*swipe));
  EXPECT_FALSE(page->rightBtn()->isHidden());
  EXPECT_EQ(page->rightBtn()->titleForState(kit::ControlStateNormal), "取消");
}

// Both answers carry the success code "1"; only the content tells a cancelled order from one that
// could not be cancelled.
TEST_F(ConfirmPage, CancellingGoesBackOnlyOnDone) {
  struct Row {
    const char* content;
    const char* tip;
    bool goesBack;
  } rows[] = {{"done", "订单已经取消", true}, {"fail", "取消订单失败", false}};
  for (const auto& row : rows) {
    service.onJson("api/cancel_order", answer(row.content));
    open();
    page->cancelOrderAction();
    auto alert = std::dynamic_pointer_cast<kit::AlertView>(kit::Alert::top());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "一旦取消订单，将不能恢复");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "继续支付");
    const size_t before = service.requestCount("api/cancel_order");
    // Button 0 keeps paying, button 1 confirms. The count is taken just before the click, so the
    // request is known to come from it.
    alert->clickButtonAtIndex(1);
    ASSERT_TRUE(waitFor("api/cancel_order", before + 1));
    EXPECT_EQ(requestsTo("api/cancel_order").back().field("order_id"), "A100");
    ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == row.tip; })) << row.content;
    lqtest::clock().advance(1);
    // One comparison covers both rows: the page must be gone after "done" and still on top after
    // "fail".
    EXPECT_EQ(nav->topViewController() == page, !row.goesBack) << row.content;
    clearTip();
    window->setHidden(true);
  }
  // Calls cancelOrder() directly, without the alert, so that the missing order id is met by the
  // method itself.
  open({.orderID = ""});
  page->cancelOrder();
  EXPECT_EQ(tipText(), "未获取订单信息");
}

}  // namespace
}  // namespace ordertest
