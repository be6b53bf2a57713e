// The booking pay page: built from the model of its origin, the pay types and the free order, the
// pay action's roads, the payment check of a reported success and the way on by origin, a result
// the service has not confirmed, a booking found paid, the time-out and the ways back.
#include "PayPageFixture.h"
#include "alipay/AlipaySDK.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Notification.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/views/Layer.h"
#include "kit/views/PanGestureRecognizer.h"
#include "order/results/VZAddOrderSuccessVC.h"
#include "order/results/VZNewOrderResultVC.h"
#include "pay/VZBaiduPayWebVC.h"
#include "pay/VZCountTimeView.h"
#include "pay/VZPayModel.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "support/DeskChannelHost.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/pay/payView.h"

namespace paytest {
namespace {

TEST_F(PayPageTest, OriginsZeroAndOneAreBuiltFromTheCreatedOrder) {
  open(0);
  EXPECT_EQ(page->title(), "在线支付");
  EXPECT_EQ(rowText(0, 0), "订单名称：法式渐变美甲");
  EXPECT_EQ(rowText(0, 1), "订单金额：￥30.00");
  EXPECT_EQ(rowText(1, 0), "应付金额：￥25.00");
  EXPECT_EQ(page->payBar()->totalLabel()->text(), "￥25.00");
  EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "支付剩余时间：15:00");
  EXPECT_EQ(page->countTimeView()->frame(), (kit::Rect{0, 64, 375, 50}));
  EXPECT_EQ(page->payBar()->frame(), (kit::Rect{0, 667 - 53, 375, 53}));
  EXPECT_EQ(page->payBar()->payButton()->titleForState(kit::ControlStateNormal), "付款");
  // The pay types in their order, Alipay chosen at first; the balance row shows the balance.
  EXPECT_EQ(payRow(1)->typeNameLabel()->text(), "支付宝支付");
  EXPECT_EQ(payRow(2)->typeNameLabel()->displayedText().string(), "我的余额支付(￥1234.56)");
  EXPECT_EQ(payRow(3)->typeNameLabel()->text(), "微信支付");
  EXPECT_EQ(payRow(4)->typeNameLabel()->text(), "百度支付");
  EXPECT_EQ(page->payMent(), VZPayChannel::Alipay);
  EXPECT_TRUE(payRow(1)->SelectBtn()->isSelected());
  EXPECT_EQ(service.requestCount("mapi/get_subscribe_info"), 0u);
  EXPECT_EQ(requestsTo("api/finance/user/balance").size(), 1u);
}

TEST_F(PayPageTest, OriginTwoIsBuiltAfterItsBookingDetailAndAFailedDetailLeavesTheEmptyPage) {
  open(2);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->payBar() != nullptr; }));
  ASSERT_EQ(requestsTo("mapi/get_subscribe_info").size(), 1u);
  EXPECT_EQ(requestsTo("mapi/get_subscribe_info")[0].field("subscribe_id"), "S9");
  EXPECT_EQ(rowText(0, 0), "订单名称：猫眼美甲");
  EXPECT_EQ(rowText(0, 1), "订单金额：￥88.00");
  EXPECT_EQ(rowText(1, 0), "应付金额：￥79.50");
  EXPECT_EQ(page->order_id(), "O200");
  EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "支付剩余时间：10:00");
  window->setHidden(true);

  service.onJson("mapi/get_subscribe_info", refusal("0", "预约不存在"));
  open(2);
  ASSERT_TRUE(waitFor("mapi/get_subscribe_info", 2));
  settle();
  EXPECT_FALSE(page->payBar());
  EXPECT_FALSE(page->countTimeView());
  EXPECT_FALSE(page->payMoneyTableViw());
  page->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), opener) << "the back button still works";
}

TEST_F(PayPageTest, AnAmountDueOfZeroOrLessIsAFreeOrderAndOneFenIsNot) {
  struct Case {
    const char* price;
    const char* red;
    bool free;
    const char* total;
  } cases[] = {
      {"10.00", "10.00", true, "￥0.00"},
      {"30.00", "50.00", true, "￥0.00"},
      {"10.01", "10.00", false, "￥0.01"},
  };
  for (const auto& c : cases) {
    open(0, bookingOrder({{"order_price", c.price}, {"red_price", c.red}}));
    EXPECT_EQ(page->isFreePay(), c.free) << c.price;
    EXPECT_EQ(page->payBar()->totalLabel()->text(), c.total) << c.price;
    EXPECT_EQ(rowText(1, 0), std::string("应付金额：") + c.total) << c.price;
    EXPECT_EQ(page->payBar()->payButton()->titleForState(kit::ControlStateNormal), c.free ? "确认" : "付款");
    choose(1, 3);
    EXPECT_EQ(payRow(3)->isSelected(), !c.free) << "rows of a free order cannot be chosen: " << c.price;
    window->setHidden(true);
  }
}

TEST_F(PayPageTest, ChoosingARowMovesTheMarkAndOnlyPayTypeRowsCanBeChosen) {
  open(0);
  choose(1, 4);
  EXPECT_EQ(page->payMent(), VZPayChannel::BaiduWeb);
  EXPECT_TRUE(payRow(4)->SelectBtn()->isSelected());
  EXPECT_FALSE(payRow(1)->SelectBtn()->isSelected());
  EXPECT_TRUE(payRow(4)->SelectBtn()->layer()->animationForKey("totate")) << "the chosen mark pops";
  choose(1, 0);
  choose(0, 1);
  EXPECT_EQ(page->payMent(), VZPayChannel::BaiduWeb);
  EXPECT_TRUE(payRow(4)->isSelected());
}

TEST_F(PayPageTest, TheBalanceRowStaysChosenWhenTheBalanceArrivesOrIsReloaded) {
  service.hold("api/finance/user/balance");
  open(0, bookingOrder(), false);
  ASSERT_TRUE(service.waitForHeld("api/finance/user/balance", 1));
  choose(1, 2);
  EXPECT_EQ(page->payMent(), VZPayChannel::Balance);
  EXPECT_EQ(payRow(2)->typeNameLabel()->text(), "我的余额支付");
  service.releaseAll("api/finance/user/balance");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->myBalance().has_value(); }));
  EXPECT_EQ(payRow(2)->typeNameLabel()->displayedText().string(), "我的余额支付(￥1234.56)");
  EXPECT_TRUE(payRow(2)->isSelected());
  EXPECT_TRUE(payRow(2)->SelectBtn()->isSelected());
  // A recharge elsewhere: the page asks again and keeps the row chosen.
  service.unhold("api/finance/user/balance");
  service.onJson("api/finance/user/balance", answer({{"balance", 200000}}));
  kit::NotificationCenter::defaultCenter().post("BalanceRechargeSuccessNotification");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->myBalance() == 200000; }));
  EXPECT_EQ(payRow(2)->typeNameLabel()->displayedText().string(), "我的余额支付(￥2000.00)");
  EXPECT_TRUE(payRow(2)->SelectBtn()->isSelected());
  EXPECT_EQ(page->payMent(), VZPayChannel::Balance);
}

TEST_F(PayPageTest, ThePayButtonSendsTheChosenChannelOrTellsWhyNot) {
  struct Case {
    const char* what;
    json order;
    int64_t row;
    bool wechat;
    const char* channel;  // null: nothing sent
    const char* tip;
  } cases[] = {
      {"alipay", bookingOrder(), 1, true, "alipay", ""},
      {"wechat", bookingOrder(), 3, true, "weixin", ""},
      {"wechat missing", bookingOrder(), 3, false, nullptr, "请您先安装微信"},
      {"cashier", bookingOrder(), 4, true, "baiduweb", ""},
      {"free", bookingOrder({{"red_price", "30"}}), 0, true, "free", ""},
      {"no order id", bookingOrder({{"order_id", nullptr}}), 1, true, nullptr, "未获取支付信息"},
      {"(null) order id", bookingOrder({{"order_id", "(null)"}}), 1, true, nullptr, "未获取支付信息"},
  };
  payParty("none of ours");
  size_t sent = 0;
  for (const auto& c : cases) {
    WXApi::setInstalledForTests(c.wechat);
    open(0, c.order);
    if (c.row) choose(1, c.row);
    tapPay();
    if (c.channel) {
      ASSERT_TRUE(waitFor("api/pay_order", ++sent)) << c.what;
      const auto request = requestsTo("api/pay_order").back();
      EXPECT_EQ(request.field("third_party"), c.channel) << c.what;
      EXPECT_EQ(request.field("order_id"), "O100") << c.what;
      EXPECT_FALSE(request.hasField("user_pwd")) << c.what;
      EXPECT_TRUE(lqtest::runUntil([&] { return loading().empty(); })) << c.what;
    } else {
      EXPECT_EQ(tip(), c.tip) << c.what;
      settle();
      EXPECT_EQ(requestsTo("api/pay_order").size(), sent) << c.what;
    }
    window->setHidden(true);
    lqtest::clock().advance(2);
  }
}

TEST_F(PayPageTest, AFailedPayRequestLeavesThePageToTryAgain) {
  service.onJson("api/pay_order", refusal("0", "订单已失效"));
  open(0);
  tapPay();
  ASSERT_TRUE(waitForTip("订单已失效"));
  EXPECT_EQ(loading(), "");
  EXPECT_EQ(VZPayModel::shareInstance()->delegate(), nullptr) << "a refused request never reaches the hand-off";
  lqtest::clock().advance(2);  // the tip goes
  tapPay();
  EXPECT_TRUE(waitFor("api/pay_order", 2));
}

// A reported success: the countdown stops, "正在处理订单" shows, and 4 s later the service is asked
// whether the order is paid; "done" opens the page of the origin.
TEST_F(PayPageTest, ASuccessIsCheckedFourSecondsLaterAndDoneMovesOnByOrigin) {
  for (int64_t origin : {0, 1, 2}) {
    service.clearRequests();
    open(origin);
    ASSERT_TRUE(lqtest::runUntil([&] { return page->payBar() != nullptr; }));
    // A booking from a web page: its state was asked for when the page opened.
    if (origin == 2) {
      ASSERT_TRUE(openingCheckDone());
    }
    const size_t opening = service.requestCount("api/get_payment_result");
    choose(1, 1);
    payParty("free");
    service.onJson("api/pay_order",
                   answer({{"pay_party", "alipay"}, {"order_info", "x"}, {"sign", "s"}, {"sign_type", "RSA"}}));
    AlipaySDK::defaultService()->setResultForTests(json{{"resultStatus", "9000"}});
    tapPay();
    ASSERT_TRUE(lqtest::runUntil([&] { return page->isPaySuccess(); })) << origin;
    EXPECT_EQ(loading(), "正在处理订单");
    EXPECT_FALSE(page->countTimeView()->timer()) << "the countdown stops";
    lqtest::clock().advance(3.9);
    lqtest::runUntil([] { return false; }, 0.05);
    EXPECT_EQ(service.requestCount("api/get_payment_result"), opening);
    lqtest::clock().advance(0.1);
    ASSERT_TRUE(waitFor("api/get_payment_result", opening + 1));
    EXPECT_EQ(requestsTo("api/get_payment_result").back().field("order_id"), origin == 2 ? "O200" : "O100");
    ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page || origin == 2; }));
    settle();
    if (origin == 0) {
      auto result = std::dynamic_pointer_cast<VZNewOrderResultVC>(nav->topViewController());
      ASSERT_TRUE(result);
      EXPECT_EQ(result->title(), "预约结果");
      EXPECT_EQ(result->subscribe_id(), "501");
      // It shows the booking it loads by that id.
      EXPECT_TRUE(lqtest::runUntil(
          [&] { return result->orderDetailItem() && result->orderDetailItem()->goods_title == "猫眼美甲"; }));
      EXPECT_EQ(requestsTo("mapi/get_subscribe_info").back().field("subscribe_id"), "501");
      // Its one way out, "返回首页", takes touches and leads to the root screen.
      auto home = result->navigationItem()->rightBarButtonItem();
      ASSERT_TRUE(home);
      EXPECT_EQ(home->title(), "返回首页");
      EXPECT_TRUE(nav->navigationBar()->isUserInteractionEnabled()) << "the bar takes touches once the page is shown";
      home->action()();
      ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == root; }));
    } else if (origin == 1) {
      auto result = std::dynamic_pointer_cast<VZAddOrderSuccessVC>(nav->topViewController());
      ASSERT_TRUE(result);
      EXPECT_EQ(result->title(), "支付结果");
      EXPECT_EQ(result->subscribe_id(), "501");
      // Its loading view goes once the booking has arrived.
      EXPECT_TRUE(lqtest::runUntil([&] { return result->orderDetailItem() != nullptr; }));
    } else {
      ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == opener; }));
      EXPECT_EQ(opener->paid, std::vector<std::string>{"O200"});
    }
    EXPECT_EQ(loading(), "");
    lqtest::clock().advance(10);
    EXPECT_EQ(service.requestCount("api/get_payment_result"), opening + 1) << "paid: not asked again";
    window->setHidden(true);
  }
}

// The service has not confirmed a reported payment (another answer, or no answer at all): the page
// stays, says the result is unknown, offers no payment and asks again (on its own, at the return
// to the foreground, from the pay bar) until "done" moves it on by its origin.
TEST_F(PayPageTest, AnUnconfirmedPaymentShowsAsUnknownAndIsAskedAgainUntilDone) {
  struct Row {
    const char* name;
    lqtest::LoopbackService::Response answer;
    int64_t origin;
  } rows[] = {
      {"not yet", {200, answer("wait")}, 0},
      {"empty", {200, answer("")}, 1},
      {"no content", {200, json{{"code", "1"}}.dump()}, 2},
      {"refused", {200, refusal("0", "系统繁忙")}, 0},
      {"no answer", {502, "bad gateway"}, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.clearRequests();
    // A free booking, whose payment the service takes at once.
    service.onJson("mapi/get_subscribe_info",
                   answer({{"order_id", "O200"}, {"goods_price", "1"}, {"save_pay", "1"}, {"last_pay_time", 600}}));
    open(row.origin, bookingOrder({{"red_price", "30"}}));
    ASSERT_TRUE(lqtest::runUntil([&] { return page->payBar() != nullptr; }));
    if (row.origin == 2) {
      ASSERT_TRUE(openingCheckDone());
    }
    service.on("api/get_payment_result", row.answer);
    service.onJson("api/pay_order", answer({{"pay_party", "free"}}));
    tapPay();
    ASSERT_TRUE(lqtest::runUntil([&] { return page->isPaySuccess(); }));
    ASSERT_TRUE(passCheckDelay());
    ASSERT_TRUE(waitForTip(VZPaymentCheck::kUnknownTip));
    EXPECT_EQ(loading(), "");
    EXPECT_EQ(nav->topViewController(), page) << "an unknown result is no reason to leave";
    EXPECT_TRUE(opener->paid.empty());
    EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "支付结果确认中");
    EXPECT_EQ(page->payBar()->payButton()->titleForState(kit::ControlStateNormal), "查询支付结果");

    // The pay bar asks again; it never pays a second time. Then the page asks on its own, kDelay
    // later, and when the application is back in the foreground.
    const auto answeredUnknown = [&] {
      return lqtest::runUntil([&] { return page->paymentCheck()->state() == VZPaymentCheck::State::Unknown; });
    };
    size_t asked = service.requestCount("api/get_payment_result");
    tapPay();
    ASSERT_TRUE(waitFor("api/get_payment_result", ++asked));
    ASSERT_TRUE(answeredUnknown());
    ASSERT_TRUE(passCheckDelay());
    ++asked;
    ASSERT_TRUE(answeredUnknown());
    kit::Application::sharedApplication().injectDidBecomeActive();
    ASSERT_TRUE(waitFor("api/get_payment_result", ++asked));
    ASSERT_TRUE(answeredUnknown());
    EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
    EXPECT_EQ(nav->topViewController(), page);

    // The service confirms it: the page moves on as after any confirmed payment.
    service.onJson("api/get_payment_result", answer("done"));
    ASSERT_TRUE(passCheckDelay());
    if (row.origin == 2) {
      ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == opener; }));
      EXPECT_EQ(opener->paid, std::vector<std::string>{"O200"});
    } else {
      ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }));
    }
    lqtest::clock().advance(20);
    EXPECT_EQ(service.requestCount("api/get_payment_result"), asked + 1) << "paid: asked no more";
    window->setHidden(true);
    lqtest::clock().advance(2);
  }
}

// A payment whose answer came late or not at all may have been made: the Alipay sheet's notice to
// the service went unanswered (the service was paused), or the service's answer to a payment it
// takes itself (the balance, a free order) timed out. The page says the result is unknown, offers
// no payment, asks the service as after any reported payment, and moves on once it has the order
// paid.
TEST_F(PayPageTest, APaymentWhoseAnswerWasLostIsUnknownUntilTheServiceHasItPaid) {
  auto desk = std::make_shared<lqtest::deskchannel::FakeHost>();
  desk->unanswered = true;
  devchannel::setHost(desk);
  AlipaySDK::defaultService()->setResultForTests(nullptr);  // the sheet answers
  const json alipay = {{"pay_party", "alipay"},
                       {"order_info", R"(out_trade_no="O100"&subject="法式渐变美甲"&total_fee="25.00")"},
                       {"sign", "s"},
                       {"sign_type", "RSA"}};
  struct Row {
    const char* name;
    json order;
    int64_t payRow;  // 0: the order is free
  } rows[] = {
      {"the Alipay sheet's notice unanswered", bookingOrder(), 1},
      {"the balance payment's answer lost", bookingOrder(), 2},
      {"the free order's answer lost", bookingOrder({{"red_price", "30"}}), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.clearRequests();
    paymentResult("wait");
    open(0, row.order);
    if (row.payRow) choose(1, row.payRow);
    kit::Settings::shared().setForTests("request_timeout", 1.0);
    if (row.payRow == 1) {
      service.onJson("api/pay_order", answer(alipay));
      tapPay();
      ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
      ASSERT_TRUE(lqtest::deskchannel::choose("确认付款"));
    } else {
      // The service pays the order and its answer never comes back.
      service.hold("api/pay_order");
      tapPay();
      if (row.payRow == 2) {
        ASSERT_TRUE(page->balancePasswordView());
        ASSERT_TRUE(page->balancePasswordView()->passwordField()->insertText("123456"));
      }
      ASSERT_TRUE(service.waitForHeld("api/pay_order", 1));
    }
    ASSERT_TRUE(waitForTip(VZPaymentCheck::kUnknownTip));
    kit::Settings::shared().setForTests("request_timeout", 20);
    EXPECT_EQ(loading(), "");
    EXPECT_FALSE(page->balancePasswordView()) << "the password sheet goes with the payment";
    EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "支付结果确认中");
    EXPECT_EQ(page->payBar()->payButton()->titleForState(kit::ControlStateNormal), "查询支付结果");
    EXPECT_EQ(nav->topViewController(), page);
    service.releaseAll("api/pay_order");
    service.unhold("api/pay_order");

    // The pay bar asks the service; it never pays again. Then the page asks on its own.
    tapPay();
    ASSERT_TRUE(waitFor("api/get_payment_result", 1));
    ASSERT_TRUE(lqtest::runUntil([&] { return page->paymentCheck()->state() == VZPaymentCheck::State::Unknown; }));
    EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
    EXPECT_FALSE(kit::Alert::top()) << "no second payment";

    // The service has it paid: the booking's result.
    paymentResult("done");
    ASSERT_TRUE(passCheckDelay());
    ASSERT_TRUE(lqtest::runUntil([&] { return dynamic_cast<VZNewOrderResultVC*>(nav->topViewController().get()); }));
    window->setHidden(true);
    lqtest::clock().advance(20);
  }
  EXPECT_EQ(desk->settled, std::vector<std::string>{"alipay O100 2500"});
  devchannel::setHost(nullptr);
}

// The pay page of a booking the service has paid already (opened from a stale bookings page) says
// so: no countdown, no time-out alert and nothing to pay.
TEST_F(PayPageTest, APaidBookingsPayPageSaysItIsPaid) {
  bookingPaidAtOpen = true;
  service.onJson(
      "mapi/get_subscribe_info",
      answer({{"order_id", "O200"}, {"goods_title", "猫眼美甲"}, {"goods_price", "88.00"}, {"last_pay_time", 0}}));
  open(2);
  ASSERT_TRUE(openingCheckDone());
  EXPECT_EQ(requestsTo("api/get_payment_result")[0].field("order_id"), "O200");
  EXPECT_TRUE(page->paymentCheck()->isPaid());
  EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "订单已支付");
  const auto& button = page->payBar()->payButton();
  EXPECT_EQ(button->titleForState(kit::ControlStateNormal), "已支付");
  EXPECT_FALSE(button->isEnabled());
  page->pay();
  lqtest::clock().advance(5);
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_TRUE(opener->paid.empty()) << "no payment of this page to report";
  window->setHidden(true);

  // An unpaid one is offered for payment as ever.
  bookingPaidAtOpen = false;
  service.clearRequests();
  open(2);
  ASSERT_TRUE(openingCheckDone());
  EXPECT_FALSE(page->paymentCheck()->isPaid());
  EXPECT_EQ(page->payBar()->payButton()->titleForState(kit::ControlStateNormal), "付款");
  EXPECT_TRUE(page->payBar()->payButton()->isEnabled());
}

// The application came back to the foreground while the channel's answer was still awaited (the
// person returned from the channel's application some other way): the service is asked, and only
// "done" counts.
TEST_F(PayPageTest, BackInTheForegroundWithoutTheChannelsAnswerTheServiceIsAsked) {
  open(0);
  service.onJson("api/pay_order",
                 answer({{"pay_party", "alipay"}, {"order_info", "x"}, {"sign", "s"}, {"sign_type", "RSA"}}));
  AlipaySDK::defaultService()->setResultForTests(nullptr);  // the Alipay app never answers
  paymentResult("wait");
  tapPay();
  ASSERT_TRUE(lqtest::runUntil([&] { return VZPayModel::shareInstance()->delegate() == page && loading().empty(); }));
  kit::Application::sharedApplication().injectDidBecomeActive();
  ASSERT_TRUE(waitFor("api/get_payment_result", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->paymentCheck()->state() == VZPaymentCheck::State::Idle; }));
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(tip(), "") << "nothing was reported: the order is simply not paid yet";
  EXPECT_EQ(page->payBar()->payButton()->titleForState(kit::ControlStateNormal), "付款");

  paymentResult("done");
  kit::Application::sharedApplication().injectDidBecomeActive();
  ASSERT_TRUE(waitFor("api/get_payment_result", 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return dynamic_cast<VZNewOrderResultVC*>(nav->topViewController().get()); }));
}

TEST_F(PayPageTest, AConfirmedOrderWithoutBookingsTipsAndReturnsToTheRoot) {
  open(0, bookingOrder({{"red_price", "30"}, {"items_list", json::array()}}));
  tapPay();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->isPaySuccess(); }));
  ASSERT_TRUE(passCheckDelay());
  ASSERT_TRUE(waitForTip("支付成功"));
  settle();
  EXPECT_EQ(nav->topViewController(), root);
}

// Only the page's own hand-off is answered, and a success only from the channel it handed to.
TEST_F(PayPageTest, AResultThatIsNotOfItsOwnHandOffChangesNothing) {
  open(0);
  auto model = VZPayModel::shareInstance();
  model->setDelegate(page);
  model->reportWeChatPayResult(0);
  model->reportWeChatPayResult(-2);
  settle();
  EXPECT_FALSE(page->isPaySuccess());
  EXPECT_EQ(tip(), "") << "no hand-off waits";
  EXPECT_EQ(loading(), "");

  service.onJson("api/pay_order",
                 answer({{"pay_party", "alipay"}, {"order_info", "x"}, {"sign", "s"}, {"sign_type", "RSA"}}));
  AlipaySDK::defaultService()->setResultForTests(nullptr);  // the Alipay app answers later, by a link
  tapPay();
  ASSERT_TRUE(lqtest::runUntil([&] { return model->delegate() == page && loading().empty(); }));
  model->reportWeChatPayResult(0);
  settle();
  EXPECT_FALSE(page->isPaySuccess()) << "a WeChat success while Alipay's answer waits";
  model->reportAlipayResult(json{{"resultStatus", "9000"}});
  EXPECT_TRUE(page->isPaySuccess());
  EXPECT_EQ(loading(), "正在处理订单");
}

TEST_F(PayPageTest, AReportedFailureTipsAndAfterTheTimeOutShowsTheAlert) {
  open(0, bookingOrder({{"pay_time_left", 3}}));
  service.onJson("api/pay_order",
                 answer({{"pay_party", "weixin"}, {"noncestr", "12345abc"}, {"prepayid", "p"}, {"sign", "s"}}));
  choose(1, 3);
  // While WeChat is open the page is not visible: the time runs out without an alert.
  tapPay();
  ASSERT_TRUE(lqtest::runUntil([&] { return VZPayModel::shareInstance()->delegate() == page && loading().empty(); }));
  auto cover = kit::make<kit::ViewController>();
  cover->init();
  nav->pushViewController(cover, false);
  lqtest::clock().advance(4);
  EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "订单支付超时");
  EXPECT_TRUE(page->isCountDown());
  EXPECT_FALSE(kit::Alert::top());
  nav->popViewControllerAnimated(false);
  VZPayModel::shareInstance()->reportWeChatPayResult(-2);
  EXPECT_EQ(tip(), "用户点击取消并返回");
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "支付超时，订单已取消，请重新下单");
  alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(PayPageTest, TheTimeOutAlertOffersToBookAgainByOrigin) {
  struct Case {
    int64_t origin;
    std::vector<std::string> buttons;
    const char* message;
  } cases[] = {
      {0, {"取消", "重新下单"}, "支付超时，订单已取消，请重新下单"},
      {1, {"取消", "重新下单"}, "支付超时，订单已取消，请重新下单"},
      {2, {"取消"}, "支付超时，订单已取消"},
  };
  service.onJson("mapi/get_subscribe_info", answer({{"order_id", "O200"}, {"goods_price", "9"}, {"last_pay_time", 2}}));
  for (const auto& c : cases) {
    for (const std::string& button : c.buttons) {
      open(c.origin, bookingOrder({{"pay_time_left", 2}}));
      ASSERT_TRUE(lqtest::runUntil([&] { return page->countTimeView() != nullptr; }));
      lqtest::clock().advance(2);
      auto alert = kit::Alert::top();
      ASSERT_TRUE(alert) << c.origin;
      EXPECT_EQ(alert->title(), "");
      EXPECT_EQ(alert->message(), c.message);
      ASSERT_EQ(alert->numberOfButtons(), long(c.buttons.size()));
      for (size_t i = 0; i < c.buttons.size(); ++i) EXPECT_EQ(alert->buttonTitleAtIndex(long(i)), c.buttons[i]);
      const int cleanedBefore = opener->cleaned;
      alert->clickButtonAtIndex(button == "取消" ? 0 : 1);
      settle();
      const auto top = nav->topViewController();
      if (button == "重新下单") {
        EXPECT_EQ(top, c.origin == 1 ? root : std::shared_ptr<kit::ViewController>(opener)) << c.origin;
        EXPECT_EQ(opener->cleaned - cleanedBefore, c.origin == 0 ? 1 : 0) << c.origin;
      } else {
        // 取消 goes back: origin 0 returns to a goods page (none here: it stays), 1 to the root,
        // 2 to the web page.
        EXPECT_EQ(top, c.origin == 0   ? std::shared_ptr<kit::ViewController>(page)
                       : c.origin == 1 ? root
                                       : std::shared_ptr<kit::ViewController>(opener))
            << c.origin;
      }
      window->setHidden(true);
    }
  }
}

TEST_F(PayPageTest, NoTimeOutAlertAfterASuccessOrForAStartAtZero) {
  open(0, bookingOrder({{"pay_time_left", 0}}));
  EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "订单支付超时");
  lqtest::clock().advance(5);
  EXPECT_FALSE(kit::Alert::top());
  window->setHidden(true);

  // The web cashier reported success: the end of the countdown shows nothing.
  open(0, bookingOrder({{"pay_time_left", 2}}));
  kit::NotificationCenter::defaultCenter().post("kBaiduWebPaySuccessNotification");
  EXPECT_TRUE(page->isPaySuccess());
  lqtest::clock().advance(3);
  EXPECT_TRUE(page->isCountDown());
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 0u) << "a success no hand-off waits for is not checked";
}

TEST_F(PayPageTest, TheWebCashiersSuccessIsCheckedAndLeadsPastTheCashierToTheResult) {
  struct Row {
    const char* name;
    json paid;  // what the check answers
    bool result;
  } rows[] = {{"paid", "done", true}, {"not confirmed", "wait", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.clearRequests();
    paymentResult(row.paid);
    open(0);
    ASSERT_TRUE(lqtest::runUntil([&] { return page->payBar() != nullptr; }));
    choose(1, 4);
    service.onJson("api/pay_order", answer({{"pay_party", "baiduweb"}, {"pay_url", service.baseUrl() + "cashier"}}));
    tapPay();
    ASSERT_TRUE(lqtest::runUntil([&] { return dynamic_cast<VZBaiduPayWebVC*>(nav->topViewController().get()); }));
    settle();
    kit::NotificationCenter::defaultCenter().post(VZBaiduPayWebVC::kPaySuccessNotification);
    EXPECT_TRUE(page->isPaySuccess());
    ASSERT_TRUE(passCheckDelay());
    if (row.result) {
      ASSERT_TRUE(lqtest::runUntil([&] { return dynamic_cast<VZNewOrderResultVC*>(nav->topViewController().get()); }));
      const auto& stack = nav->viewControllers();
      ASSERT_GE(stack.size(), 2u);
      EXPECT_EQ(stack[stack.size() - 2], page) << "the cashier is left behind the result";
      kit::NotificationCenter::defaultCenter().post(VZBaiduPayWebVC::kPaySuccessNotification);
      lqtest::clock().advance(10);
      EXPECT_EQ(service.requestCount("api/get_payment_result"), 1u) << "paid: checked once";
    } else {
      ASSERT_TRUE(waitForTip(VZPaymentCheck::kUnknownTip));
      settle();
      EXPECT_FALSE(dynamic_cast<VZNewOrderResultVC*>(nav->topViewController().get()))
          << "an unconfirmed payment is no success";
      EXPECT_TRUE(page->paymentCheck()->isUnknown());
    }
    window->setHidden(true);
  }
}

TEST_F(PayPageTest, TheCountdownRunsOnUnderTheCashierAndItsCloseButtonLeavesForTheRoot) {
  open(0, bookingOrder({{"pay_time_left", 65}}));
  auto cashier = kit::make<kit::ViewController>();
  cashier->init();
  nav->pushViewController(cashier, false);
  lqtest::clock().advance(30);
  EXPECT_EQ(page->countTimeView()->timeLabel()->text(), "支付剩余时间：00:35");
  EXPECT_TRUE(page->clickClose());
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_FALSE(page->countTimeView()->timer());
}

TEST_F(PayPageTest, OnlyTheBackButtonLeavesAndItStopsTheCountdown) {
  open(2);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->countTimeView() != nullptr; }));
  settle();
  auto& swipe = *nav->interactivePopGestureRecognizer();
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(swipe));
  auto other = kit::make<kit::PanGestureRecognizer>();
  EXPECT_TRUE(page->gestureRecognizerShouldBegin(*other));
  page->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), opener);
  EXPECT_FALSE(page->countTimeView()->timer());
}

}  // namespace
}  // namespace paytest
