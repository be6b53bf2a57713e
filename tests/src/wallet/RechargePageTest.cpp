// The recharge page: the order form, the channel hand-off, the payment check 4 s after the
// channel's success (and after the web cashier), a result the service has not confirmed, and one
// payment at a time.
#include "WalletScreenFixture.h"
#include "alipay/AlipaySDK.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "lq/data/Model.h"
#include "pay/VZBaiduPayWebVC.h"
#include "pay/VZPaymentCheck.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "support/ScreenCheck.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/pay/payView.h"
#include "wallet/balance/VZRechargeHeader.h"
#include "wallet/balance/VZRechargeSucVC.h"
#include "wallet/balance/VZRechargeVC.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wechat/WXApi.h"

namespace wallettest {
namespace {

// The default answer to "api/pay_order", which leads the page to the Alipay hand-off. The web
// cashier tests replace it with an answer that carries a "pay_url".
const json kAlipayContent = {
    {"pay_party", "alipay"}, {"order_info", "partner=\"2088\""}, {"sign", "c2lnbg=="}, {"sign_type", "RSA"}};

class RechargePageTest : public WalletScreenTest {
 protected:
  // Sets up a payment that succeeds at every step: both apps are present, Alipay reports 9000, its
  // code for success, and the service says "done". Each test then changes the step it is about.
  // The card costs 30 and is worth 35, so a mix-up of the two amounts shows.
  void SetUp() override {
    WalletScreenTest::SetUp();
    kit::Application::sharedApplication().setInstalledSchemesForTests({"alipay"});
    AlipaySDK::defaultService()->setResultForTests({{"resultStatus", "9000"}});
    WXApi::setInstalledForTests(true);
    WXApi::setSupportsApiForTests(true);
    service.onJson("mapi/get_gift_card_list", answer(json::array({card(12, "30元充值卡", 30, 35)})));
    service.onJson("api/add_to_order", answer({{"order_id", "R100"}}));
    service.onJson("api/pay_order", answer(kAlipayContent));
    service.onJson("api/get_payment_result", answer("done"));
    service.onJson("mapi/get_activity_banners", answer(json::array()));
  }
  // The cards page, then the recharge page of its card.
  void open(int64_t fromType = 0) {
    cards = kit::make<VZRechargeableCardsVC>();
    cards->initWithShowBackButton(true);
    cards->setRechargeCardsFromType(fromType);
    push(cards);
    ASSERT_TRUE(lqtest::runUntil([&] { return cards->cardsList().size() == 1; }));
    cards->didSelectItemAtIndexPath(*cards->cardsCollectionView(), {0, 0});
    settle();
    page = std::dynamic_pointer_cast<VZRechargeVC>(nav->topViewController());
    ASSERT_TRUE(page);
  }
  // Row 0 is Alipay, row 1 WeChat and row 2 the web cashier.
  void choose(int64_t row) { kit::input::tap(page->tableView()->cellForRowAtIndexPath({0, row})); }
  void tapPay() { kit::input::tap(page->payFooter()->payButton()); }
  bool handedToAlipay() {
    return lqtest::runUntil([] { return !SDKCallLog::shared().callsOf("AlipaySDK").empty(); });
  }
  // Looks at the top page alone, so it stays false while the success page is covered or not yet
  // pushed.
  bool successShown() { return std::dynamic_pointer_cast<VZRechargeSucVC>(nav->topViewController()) != nullptr; }
  // The recharge page paying at the web cashier, which is shown over it.
  void openTheCashier() {
    // Registered before paying; "baiduweb" with a "pay_url" makes the page open the web cashier
    // instead of calling an SDK.
    service.onJson("api/pay_order", answer({{"pay_party", "baiduweb"}, {"pay_url", "https://pay.example/c"}}));
    open();
    choose(2);
    tapPay();
    ASSERT_TRUE(lqtest::runUntil(
        [&] { return std::dynamic_pointer_cast<VZBaiduPayWebVC>(nav->topViewController()) != nullptr; }));
    settle();
  }

  std::shared_ptr<VZRechargeableCardsVC> cards;
  std::shared_ptr<VZRechargeVC> page;
};

TEST_F(RechargePageTest, TheOrderFormAndTheChosenChannel) {
  open();
  EXPECT_EQ(page->payMent(), VZPayChannel::Alipay);
  EXPECT_EQ(page->third_party(), "alipay");
  EXPECT_EQ(page->payFooter()->totalLabel()->text(), "￥30.00");
  EXPECT_EQ(page->rechargeHeader()->valueLabel()->text(), "￥35.00");
  struct Row {
    int64_t row;
    const char* channel;
  } rows[] = {{1, "weixin"}, {2, "baiduweb"}, {0, "alipay"}};
  // Alipay is chosen already on opening, so it comes last here: that proves a return to it and
  // leaves it selected for the payment below.
  for (const auto& row : rows) {
    choose(row.row);
    EXPECT_EQ(page->third_party(), row.channel);
    for (int64_t r = 0; r < 3; ++r)
      EXPECT_EQ(page->tableView()->cellForRowAtIndexPath({0, r})->isSelected(), r == row.row) << row.channel;
  }

  tapPay();
  ASSERT_TRUE(waitFor("api/pay_order", 1));
  const auto order = requestsTo("api/add_to_order")[0];
  EXPECT_EQ(order.field("goods_list"), "giftcard_12_1");
  // The price of 30 is sent with six decimals, though the footer shows two. The value of 35 must
  // not appear here.
  EXPECT_EQ(order.field("order_price"), "30.000000");
  EXPECT_EQ(order.field("mobilephone"), "13800138000");
  const auto pay = requestsTo("api/pay_order")[0];
  EXPECT_EQ(pay.field("order_id"), "R100");
  EXPECT_EQ(pay.field("third_party"), "alipay");
}

TEST_F(RechargePageTest, WithoutAMobileNumberTheOrderHasNone) {
  // The literal text "(null)" counts as no number: the field has to be left out of the order, not
  // sent with that text.
  GlobalDataModel::sharedInstance()->setUser_moible_phone(std::string("(null)"));
  open();
  tapPay();
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  EXPECT_FALSE(requestsTo("api/add_to_order")[0].hasField("mobilephone"));
}

TEST_F(RechargePageTest, AChannelSuccessIsCheckedOnceFourSecondsLater) {
  open(0);
  tapPay();
  ASSERT_TRUE(waitFor("api/pay_order", 1));
  ASSERT_TRUE(handedToAlipay());
  // 3.9 s and then 0.2 s make 4.1 s, so the two steps lie on either side of the 4 s delay. Until
  // it is over, nothing is asked and the loading text stays.
  lqtest::clock().advance(3.9);
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 0u);
  EXPECT_EQ(loading(), "正在支付...");
  lqtest::clock().advance(0.2);
  ASSERT_TRUE(waitFor("api/get_payment_result", 1));
  EXPECT_EQ(requestsTo("api/get_payment_result")[0].field("order_id"), "R100");
  ASSERT_TRUE(lqtest::runUntil([&] { return successShown(); }));
  settle();
  auto success = std::dynamic_pointer_cast<VZRechargeSucVC>(nav->topViewController());
  EXPECT_EQ(success->chargeDetailL()->text(), "本次充值金额为35.00元!");
  // Counted again after the success page has settled, to catch a second check that came late.
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 1u);
}

// The service has not confirmed the channel's success: the page stays with the result unknown, and
// "付款" asks again instead of buying a second card, until the service says "done".
TEST_F(RechargePageTest, AnUnconfirmedRechargeShowsAsUnknownAndIsNeverBoughtTwice) {
  service.onJson("api/get_payment_result", answer("wait"));
  open();
  tapPay();
  ASSERT_TRUE(handedToAlipay());
  lqtest::clock().advance(4.1);
  ASSERT_TRUE(waitForTip(VZPaymentCheck::kUnknownTip));
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(loading(), "");
  EXPECT_EQ(page->payFooter()->payButton()->titleForState(kit::ControlStateNormal), "查询支付结果");
  // The button now asks for the result at once, without the clock moving, and starts no new order.
  tapPay();
  ASSERT_TRUE(waitFor("api/get_payment_result", 2));
  // The second answer must have been handled before the service changes to "done"; otherwise that
  // request could already get the new answer and the later check would go untested.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->paymentCheck()->state() == VZPaymentCheck::State::Unknown; }));
  service.onJson("api/get_payment_result", answer("done"));
  // No tap here: while the result is unknown the page asks again by itself after the delay.
  lqtest::clock().advance(VZPaymentCheck::kDelay);
  ASSERT_TRUE(lqtest::runUntil([&] { return successShown(); }));
  // Counted over the whole test: several checks, but one order and one payment.
  EXPECT_EQ(service.requestCount("api/add_to_order"), 1u);
  EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
}

// Alipay could not tell whether the card was paid: unknown at once, and the service decides.
TEST_F(RechargePageTest, AnAlipayResultOfUnknownOutcomeIsUnknownUntilTheServiceHasItPaid) {
  // 6004 is Alipay's code for an unknown result. The tip must come without the clock moving,
  // unlike after 9000, where the page first waits for the check.
  AlipaySDK::defaultService()->setResultForTests({{"resultStatus", "6004"}});
  service.onJson("api/get_payment_result", answer("wait"));
  open();
  tapPay();
  ASSERT_TRUE(waitForTip(VZPaymentCheck::kUnknownTip));
  EXPECT_EQ(loading(), "");
  EXPECT_EQ(page->payFooter()->payButton()->titleForState(kit::ControlStateNormal), "查询支付结果");
  service.onJson("api/get_payment_result", answer("done"));
  lqtest::clock().advance(VZPaymentCheck::kDelay);
  ASSERT_TRUE(lqtest::runUntil([&] { return successShown(); }));
  EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
}

// A recharge paid at the web cashier reaches the success page once, past the cashier, whether the
// cashier reached its success page or the person came back from it before; nothing offers the
// paid order, or a second card, for payment.
TEST_F(RechargePageTest, ARechargePaidAtTheWebCashierReachesItsSuccessOnce) {
  struct Row {
    const char* name;
    bool successPage;
  } rows[] = {{"the cashier's success page", true}, {"back from the cashier", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both rows share one service, so the counts have to start from zero for each.
    service.clearRequests();
    openTheCashier();
    if (row.successPage) {
      kit::NotificationCenter::defaultCenter().post(VZBaiduPayWebVC::kPaySuccessNotification);
      // After the cashier's success the check waits for the delay. Coming back with the pop below
      // asks straight away, so the clock is not moved there.
      lqtest::clock().advance(VZPaymentCheck::kDelay);
    } else {
      nav->popViewControllerAnimated(false);
    }
    ASSERT_TRUE(waitFor("api/get_payment_result", 1));
    EXPECT_EQ(requestsTo("api/get_payment_result")[0].field("order_id"), "R100");
    ASSERT_TRUE(lqtest::runUntil([&] { return successShown(); }));
    const auto& stack = nav->viewControllers();
    ASSERT_GE(stack.size(), 2u);
    // The page right under the success page must be the recharge page, so going back does not lead
    // into the cashier again.
    EXPECT_EQ(stack[stack.size() - 2], page) << "the cashier is left behind the success page";
    // A repeated notification, with more than twice the delay after it, must not start another
    // check or push a second success page.
    kit::NotificationCenter::defaultCenter().post(VZBaiduPayWebVC::kPaySuccessNotification);
    lqtest::clock().advance(10);
    EXPECT_EQ(service.requestCount("api/get_payment_result"), 1u);
    EXPECT_EQ(service.requestCount("api/add_to_order"), 1u);
    EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
    // The next row opens its pages anew, so the stack is taken back to its root first.
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(RechargePageTest, WeChatMissingLeavesTheOrderUnpaid) {
  WXApi::setInstalledForTests(false);
  open();
  choose(1);
  tapPay();
  ASSERT_TRUE(waitForTip("请您先安装微信"));
  // The order is made before the page looks for WeChat, so there is one order but no payment
  // request for it.
  EXPECT_EQ(service.requestCount("api/add_to_order"), 1u);
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);
  EXPECT_FALSE(page->paying());
  EXPECT_EQ(loading(), "");
}

TEST_F(RechargePageTest, AnOrderWithoutAnIdIsAFailure) {
  // The service reports success but gives no order id, and without one the page has nothing to pay
  // for.
  service.onJson("api/add_to_order", answer({{"order_title", "30元充值卡"}}));
  open();
  tapPay();
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->paying(); }));
  EXPECT_EQ(loading(), "");
  EXPECT_FALSE(tip().empty());
  // Gives a payment request sent by mistake 0.2 s to arrive, so that the zero below means
  // something.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);
}

TEST_F(RechargePageTest, TapsDuringAPaymentDoNothingAndAFailureFreesTheButton) {
  // 6001 is Alipay's code for a payment the user cancelled; the page reports it as failed, not as
  // unknown.
  AlipaySDK::defaultService()->setResultForTests({{"resultStatus", "6001"}});
  service.hold("api/pay_order");
  open();
  tapPay();
  // Keeps the payment halfway, with its order made and the pay request unanswered, so the next two
  // taps fall into it.
  ASSERT_TRUE(service.waitForHeld("api/pay_order", 1));
  tapPay();
  tapPay();
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("api/add_to_order"), 1u);
  // The hold is lifted before the waiting request is released, so that the second payment further
  // down is not held as well.
  service.unhold("api/pay_order");
  service.release("api/pay_order", 0);
  ASSERT_TRUE(waitForTip("支付失败"));
  EXPECT_FALSE(page->paying());
  clearTip();
  tapPay();
  // After a definite failure a tap makes a new order, unlike after an unknown result, where it
  // asks about the old one.
  EXPECT_TRUE(waitFor("api/add_to_order", 2));
}

TEST_F(RechargePageTest, TheWebCashierClosesToTheRoot) {
  openTheCashier();
  EXPECT_FALSE(page->paying());
  auto cashier = std::dynamic_pointer_cast<VZBaiduPayWebVC>(nav->topViewController());
  EXPECT_EQ(cashier->delegate(), page);
  // Called on the page directly, as the cashier's delegate. It must go past the recharge and cards
  // pages down to the root.
  EXPECT_TRUE(page->clickClose());
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  // Longer than the 4 s delay: closing this way starts no check, while popping the cashier does.
  lqtest::clock().advance(5);
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 0u);
}

TEST_F(RechargePageTest, DrawnReadably) {
  open();
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  // Both amounts must be readable, the value of 35 in the header and the price of 30 in the
  // footer.
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"充值", "充值金额：", "￥35.00", "专享特权：", "充值后不可退款", "选择支付方式",
                                      "支付宝支付", "微信支付", "百度支付", "￥30.00", "付款"}));
}

}  // namespace
}  // namespace wallettest
