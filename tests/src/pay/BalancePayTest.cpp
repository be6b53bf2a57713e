// Paying a booking from the wallet balance: the balance against the amount due in fen, the
// missing pay password, the password sheet's request and the service's refusals.
#include "PayPageFixture.h"
#include "kit/controls/TextField.h"
#include "pay/VZCountTimeView.h"
#include "ui/VZRoutes.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"

namespace paytest {
namespace {

// Scripts the loopback service's balance and payment answers, taps the pay button of an origin 0
// page, and reads the outcome from the sheet, the alert, the navigation stack and the requests the
// service counted. openWithBalance() brings the page to the point of paying and typePassword()
// feeds the sheet that tapPay() raised, so the calls go in that order. The page holds the sheet,
// and sheet() fetches it anew on each call.
class BalancePayTest : public PayPageTest {
 protected:
  // Opens origin 0 for an order due `due` with `balance` fen, the balance row chosen.
  void openWithBalance(int64_t balance,
                       const json& order = bookingOrder({{"order_price", "10.00"}, {"red_price", "0"}})) {
    // Registered before open(), which waits for the balance; otherwise the page would read the
    // 123456 fen that SetUp() scripts.
    service.onJson("api/finance/user/balance", answer({{"balance", balance}}));
    open(0, order);
    choose(1, 2);
    ASSERT_EQ(page->payMent(), VZPayChannel::Balance);
  }
  VZBalancePayPasswordView* sheet() { return page->balancePasswordView().get(); }
  void typePassword(const std::string& digits) {
    // A failed ASSERT leaves this helper before a null sheet is used, but the calling test goes
    // on.
    ASSERT_TRUE(sheet());
    ASSERT_TRUE(sheet()->passwordField()->insertText(digits));
  }
};

TEST_F(BalancePayTest, EqualIsEnoughAndOneFenShortOffersARecharge) {
  openWithBalance(1000);
  tapPay();
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(sheet()->superview()) << "the sheet lies over the window";
  EXPECT_EQ(sheet()->priceLabel()->attributedText()->string(), "应付金额: ￥10.00");
  EXPECT_FALSE(kit::Alert::top());
  sheet()->cancleAction();
  window->setHidden(true);

  // 10.05 less a 5.00 red packet is 505 fen: a balance of 505 fen pays it.
  openWithBalance(505, bookingOrder({{"order_price", "10.05"}, {"red_price", "5.00"}}));
  tapPay();
  ASSERT_TRUE(sheet());
  sheet()->cancleAction();
  window->setHidden(true);

  // 999 fen against 1000 due: the tap raises the alert instead of the sheet, and the message shows
  // the balance as 9.99.
  openWithBalance(999);
  tapPay();
  EXPECT_FALSE(sheet());
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "啊哦，余额不足啦！");
  EXPECT_EQ(alert->message(), "我的余额：￥9.99");
  ASSERT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "其他支付");
  EXPECT_EQ(alert->buttonStyleAtIndex(0), kit::AlertActionStyle::Cancel);
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "我要充值");
  alert->clickButtonAtIndex(1);
  settle();
  auto cards = std::dynamic_pointer_cast<VZRechargeableCardsVC>(nav->topViewController());
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->rechargeCardsFromType(), 1);
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);
}

TEST_F(BalancePayTest, BeforeTheBalanceArrivesOnlyTheBalanceIsAskedAgain) {
  service.onJson("api/finance/user/balance", refusal("500", "忙"));
  // The last argument skips the wait for a balance, which a refused request does not bring.
  open(0, bookingOrder(), false);
  ASSERT_TRUE(waitForTip("忙"));
  lqtest::clock().advance(2);  // the tip goes
  choose(1, 2);
  ASSERT_EQ(page->payMent(), VZPayChannel::Balance);
  tapPay();
  // One request came from opening the page, the second from the tap.
  ASSERT_TRUE(waitFor("api/finance/user/balance", 2));
  EXPECT_FALSE(sheet());
  // An unknown balance is not taken for zero, which would raise the alert of a short balance.
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);
}

TEST_F(BalancePayTest, WithoutAPayPasswordTheSetPasswordScreenIsPresented) {
  // Set before the tap, because SetUp() has just set it to true.
  GlobalDataModel::sharedInstance()->setUser_finance_password_status(false);
  openWithBalance(5000);
  tapPay();
  EXPECT_EQ(tip(), "请先设置支付密码");
  settle();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(page->presentedViewController());
  ASSERT_TRUE(presented);
  auto setPassword = std::dynamic_pointer_cast<VZSetPayPasswordVC>(presented->topViewController());
  ASSERT_TRUE(setPassword);
  EXPECT_EQ(setPassword->setPayPasswordType(), 0);
  EXPECT_TRUE(setPassword->isPresent());
  EXPECT_EQ(setPassword->delegate().get(), static_cast<VZSetPayPasswordVCDelegate*>(page.get()));
  EXPECT_FALSE(sheet());
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);
}

TEST_F(BalancePayTest, TheSixDigitsGoOutInTheOneRequestThatCarriesThem) {
  service.onJson("api/pay_order", refusal("91000", "支付密码错误"));
  openWithBalance(5000);
  tapPay();
  typePassword("123456");
  // No button follows the typing: the sixth digit sends the request.
  ASSERT_TRUE(waitFor("api/pay_order", 1));
  const auto request = requestsTo("api/pay_order")[0];
  EXPECT_EQ(request.field("third_party"), "balance");
  EXPECT_EQ(request.field("order_id"), "O100");
  EXPECT_EQ(request.field("user_pwd"), "123456");
  EXPECT_EQ(request.field("finance_type"), "user");
  // 91000: the digits go, the sheet stays, the service's message shows.
  ASSERT_TRUE(waitForTip("支付密码错误"));
  EXPECT_EQ(sheet()->enteredDigits(), 0);
  EXPECT_TRUE(sheet()->superview());
  EXPECT_EQ(loading(), "");

  // Another refusal keeps the digits.
  service.onJson("api/pay_order", refusal("7006", "获取付款信息失败"));
  // Starts from the field that 91000 emptied, so these six digits complete a second request.
  typePassword("654321");
  ASSERT_TRUE(waitFor("api/pay_order", 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return loading().empty() && !tip().empty(); }));
  EXPECT_EQ(sheet()->enteredDigits(), 6);
  EXPECT_TRUE(sheet()->superview());

  // The next request, by Alipay, carries neither the password nor the finance type.
  sheet()->cancleAction();
  lqtest::clock().advance(2);
  choose(1, 1);
  // "none" is no channel the pay model starts, so this step ends with the request whose fields are
  // read.
  service.onJson("api/pay_order", answer({{"pay_party", "none"}}));
  tapPay();
  ASSERT_TRUE(waitFor("api/pay_order", 3));
  const auto alipay = requestsTo("api/pay_order")[2];
  EXPECT_EQ(alipay.field("third_party"), "alipay");
  EXPECT_FALSE(alipay.hasField("user_pwd"));
  EXPECT_FALSE(alipay.hasField("finance_type"));
}

TEST_F(BalancePayTest, AnAcceptedPaymentClosesTheSheetAndJoinsTheCheck) {
  // Empty content names no pay_party; the accepted answer alone counts as success here.
  service.onJson("api/pay_order", answer(json::object()));
  openWithBalance(5000);
  tapPay();
  // A shared pointer of its own keeps the sheet alive after the page lets go of it, so its
  // superview can still be read.
  auto shown = page->balancePasswordView();
  typePassword("123456");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->isPaySuccess(); }));
  EXPECT_EQ(loading(), "正在处理订单");
  EXPECT_FALSE(shown->superview());
  EXPECT_FALSE(page->balancePasswordView());
  EXPECT_FALSE(page->countTimeView()->timer());
  // Passes the delay before the check; the service then answers "done" from SetUp(), and the page
  // leaves the top of the stack.
  ASSERT_TRUE(passCheckDelay());
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }));
}

}  // namespace
}  // namespace paytest
