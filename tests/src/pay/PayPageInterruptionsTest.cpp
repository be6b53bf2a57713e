// The booking pay page when the person does something else in the middle of a payment: back while
// a pay sheet or an alert is up, the page leaving under one, a tap before the page has appeared,
// back while the channel has the payment, and a payment the service keeps finding unpaid.
#include "PayPageFixture.h"
#include "alipay/AlipaySDK.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/screens/EscapeResponder.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "order/results/VZNewOrderResultVC.h"
#include "pay/VZCountTimeView.h"
#include "pay/VZPayModel.h"
#include "support/DeskChannelHost.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/pay/payView.h"

namespace paytest {
namespace {

const json kAlipay = {{"pay_party", "alipay"},
                      {"order_info", R"(out_trade_no="O100"&subject="法式渐变美甲"&total_fee="25.00")"},
                      {"sign", "s"},
                      {"sign_type", "RSA"}};

class PayPageInterruptions : public PayPageTest {
 protected:
  void SetUp() override {
    PayPageTest::SetUp();
    desk = std::make_shared<lqtest::deskchannel::FakeHost>();
    devchannel::setHost(desk);
    AlipaySDK::defaultService()->setResultForTests(nullptr);  // the sheet answers
  }
  void TearDown() override {
    devchannel::setHost(nullptr);
    PayPageTest::TearDown();
  }
  // The system's back on what is in front: the alert, else the page's back button.
  void back() {
    if (auto alert = kit::Alert::top()) {
      std::dynamic_pointer_cast<kit::EscapeResponder>(alert)->accessibilityPerformEscape();
    } else {
      page->goBack();
    }
    settle();
  }
  std::string payTitle() { return page->payBar()->payButton()->titleForState(kit::ControlStateNormal).value_or(""); }

  std::shared_ptr<lqtest::deskchannel::FakeHost> desk;
};

TEST_F(PayPageInterruptions, BackOrLeavingClosesThePaySheetOrAlertAndPaysNothing) {
  const struct {
    const char* name;
    int64_t payRow;     // 1 Alipay's sheet, 2 the balance falls short
    bool pageLeaves;    // the page goes while the sheet is up, else back
    const char* title;  // of the sheet or alert
  } rows[] = {
      {"back under the Alipay sheet", 1, false, "支付宝（开发环境）"},
      {"the page leaves under the Alipay sheet", 1, true, "支付宝（开发环境）"},
      {"back under the short balance alert", 2, false, "啊哦，余额不足啦！"},
      {"the page leaves under the short balance alert", 2, true, "啊哦，余额不足啦！"},
  };
  service.onJson("api/pay_order", answer(kAlipay));
  service.onJson("api/finance/user/balance", answer({{"balance", 100}}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.clearRequests();
    open(2);
    ASSERT_TRUE(openingCheckDone());
    choose(1, row.payRow);
    tapPay();
    ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
    EXPECT_EQ(kit::Alert::top()->title(), row.title);
    if (row.pageLeaves) {
      nav->popViewControllerAnimated(true);
      settle();
      EXPECT_EQ(nav->topViewController(), opener);
    } else {
      back();
      EXPECT_EQ(nav->topViewController(), page) << "back closes what is in front first";
    }
    EXPECT_FALSE(kit::Alert::top()) << "no sheet outlives its page";
    lqtest::clock().advance(10);
    EXPECT_TRUE(desk->settled.empty()) << "nothing was paid";
    EXPECT_EQ(service.requestCount("api/get_payment_result"), 1u) << "only the opening check";
    EXPECT_TRUE(opener->paid.empty());
    if (!row.pageLeaves) {
      EXPECT_EQ(payTitle(), "付款");
      EXPECT_TRUE(page->payBar()->payButton()->isEnabled());
      back();
      EXPECT_EQ(nav->topViewController(), opener) << "the next back leaves the page";
    }
    window->setHidden(true);
    lqtest::clock().advance(2);
  }
}

TEST_F(PayPageInterruptions, WhileTheChannelHasThePaymentThePageOffersNothingElseAndStays) {
  devchannel::setHost(nullptr);  // the Alipay app answers later, by a link
  service.onJson("api/pay_order", answer(kAlipay));
  open(2);
  ASSERT_TRUE(openingCheckDone());
  choose(1, 1);
  tapPay();
  ASSERT_TRUE(lqtest::runUntil([&] { return VZPayModel::shareInstance()->delegate() == page && loading().empty(); }));
  EXPECT_EQ(payTitle(), VZPaymentCheck::kCheckingText);
  EXPECT_FALSE(page->payBar()->payButton()->isEnabled());
  choose(1, 3);
  EXPECT_EQ(page->payMent(), VZPayChannel::Alipay) << "no second channel";
  tapPay();
  back();
  EXPECT_EQ(nav->topViewController(), page) << "a payment on its way ends on its page";
  EXPECT_EQ(service.requestCount("api/pay_order"), 1u);

  VZPayModel::shareInstance()->reportAlipayResult(json{{"resultStatus", "9000"}});
  ASSERT_TRUE(passCheckDelay());
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == opener; }));
  EXPECT_EQ(opener->paid, std::vector<std::string>{"O200"});
}

TEST_F(PayPageInterruptions, ATapBeforeThePageHasAppearedPaysNothing) {
  payParty("free");
  // The page pushed by the first of two quick taps; the second lands on its pay button.
  root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  page = kit::make<VZOrderPayMoneyVC>();
  page->initWithShowBackButton(true);
  page->setOrderItem(
      vzanswer::contentModel<VZSubscribeOrderPayInfo>(json{{"content", bookingOrder({{"red_price", "30"}})}}));
  nav->pushViewController(page, true);
  tapPay();
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  settle();
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);
  tapPay();
  EXPECT_TRUE(waitFor("api/pay_order", 1));
}

// The payment's answer was lost and the service keeps saying the order is not paid: after the
// check's own asks the payment is not found and the order can be paid again. Asks that got no
// answer prove nothing and leave the result unknown.
TEST_F(PayPageInterruptions, AnUnknownPaymentTheServiceKeepsUnpaidIsPayableAgainAfterTheChecks) {
  const struct {
    const char* name;
    int64_t payRow;  // 0 the free order's answer lost, 1 the Alipay sheet's notice unanswered
    lqtest::LoopbackService::Response check;
    bool notFound;
  } rows[] = {
      {"free order, the service says not paid", 0, {200, answer("wait")}, true},
      {"Alipay 6004, the service says not paid", 1, {200, answer("wait")}, true},
      {"free order, the checks get no answer", 0, {502, "bad gateway"}, false},
  };
  desk->unanswered = true;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.clearRequests();
    open(0, row.payRow ? bookingOrder() : bookingOrder({{"red_price", "30"}}));
    service.on("api/get_payment_result", row.check);
    kit::Settings::shared().setForTests("request_timeout", 1.0);
    if (row.payRow) {
      service.onJson("api/pay_order", answer(kAlipay));
      choose(1, 1);
      tapPay();
      ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
      ASSERT_TRUE(lqtest::deskchannel::choose("确认付款"));
    } else {
      service.hold("api/pay_order");
      tapPay();
      ASSERT_TRUE(service.waitForHeld("api/pay_order", 1));
    }
    ASSERT_TRUE(waitForTip(VZPaymentCheck::kUnknownTip));
    kit::Settings::shared().setForTests("request_timeout", 20);
    service.releaseAll("api/pay_order");
    service.unhold("api/pay_order");
    EXPECT_EQ(payTitle(), "查询支付结果");

    for (size_t ask = 1; ask <= VZPaymentCheck::kNotFoundAfter; ++ask) {
      ASSERT_TRUE(passCheckDelay()) << "ask " << ask;
      ASSERT_TRUE(lqtest::runUntil([&] { return page->paymentCheck()->state() != VZPaymentCheck::State::Checking; }));
    }
    settle();
    EXPECT_EQ(VZPaymentCheck::awaitsConfirmation("O100"), !row.notFound);
    EXPECT_EQ(nav->topViewController(), page);
    if (row.notFound) {
      EXPECT_EQ(tip(), VZPaymentCheck::kNotFoundTip);
      EXPECT_EQ(payTitle(), row.payRow ? "付款" : "确认");
      EXPECT_TRUE(page->payBar()->payButton()->isEnabled());
      EXPECT_TRUE(page->countTimeView()->timer()) << "the countdown goes on";
      lqtest::clock().advance(3);
      service.onJson("api/pay_order", answer({{"pay_party", row.payRow ? "none of ours" : "free"}}));
      tapPay();
      EXPECT_TRUE(waitFor("api/pay_order", 2)) << "the order is paid again, not asked about";
    } else {
      EXPECT_EQ(payTitle(), "查询支付结果");
      const size_t asked = service.requestCount("api/get_payment_result");
      tapPay();
      EXPECT_TRUE(waitFor("api/get_payment_result", asked + 1));
      EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
    }
    window->setHidden(true);
    lqtest::clock().advance(20);
  }
}

}  // namespace
}  // namespace paytest
