// Paying a group-deal order from the balance: the balance against the amount due, the pay
// password sheet, the refused password and where the six digits go.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ConfirmPageFixture.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/stores/Settings.h"
#include "kit/views/Input.h"
#include "pay/VZPayResultController.h"
#include "pay/VZPaymentCheck.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/pay/payView.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"

namespace ordertest {
namespace {

// The sheet submits by itself once these six digits are typed. The last tests search bodies,
// console and files for this text, so it must not also occur in an order id, a price or other test
// data.
constexpr const char* kDigits = "135790";

class ConfirmBalance : public ConfirmPageTest {
 protected:
  // Opens the page with the balance row chosen and taps "确认支付".
  void payFromBalance(const Opening& o = {}) {
    // The page asks for the balance as it opens, so a test sets that answer before calling this.
    // The row is tapped before pay(), which acts on the chosen pay type.
    open(o);
    page->payTypeTableView()->tapRowForTests({0, 1});
    page->pay();
  }
  static bool fileHolds(const std::filesystem::path& path, const std::string& text) {
    // Read whole and as raw bytes, so the text is also found inside files that are not plain text.
    std::ifstream in(path, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return body.find(text) != std::string::npos;
  }
};

// The balance is in cents and the amount due a yuan text: 3000 equals 30.00, and equality has to
// count as enough.
TEST_F(ConfirmBalance, ABalanceEqualToTheAmountDueIsEnoughForTheSheet) {
  service.onJson("api/finance/user/balance", answer({{"balance", 3000}}));
  payFromBalance({.paying = "30.00"});
  ASSERT_TRUE(page->psdBoard());
  EXPECT_TRUE(page->psdBoard()->window());
  EXPECT_EQ(page->psdBoard()->priceLabel()->text().find("30.00") != std::string::npos, true);
  EXPECT_FALSE(kit::Alert::top());
  page->psdBoard()->cancleAction();
}

// An unknown balance is not the same as zero. It leads to a new request, not to the alert about
// too little money, and no payment goes out.
TEST_F(ConfirmBalance, AnUnknownBalanceIsAskedForAgainWithoutAnAlert) {
  service.on("api/finance/user/balance", {500, "{}"});
  // Keeps open() from waiting for a balance that the 500 answer will not bring.
  waitForBalance = false;
  open();
  ASSERT_TRUE(waitFor("api/finance/user/balance", 1));
  settle();
  ASSERT_FALSE(page->myBalance());
  page->payTypeTableView()->tapRowForTests({0, 1});
  page->pay();
  ASSERT_TRUE(waitFor("api/finance/user/balance", 2)) << "the balance is asked for again";
  EXPECT_FALSE(kit::Alert::top()) << "nothing is judged on an unknown balance";
  EXPECT_FALSE(page->psdBoard());
  EXPECT_EQ(service.requestCount("api/pay_order"), 0u);

  // Once it arrives the row shows it and the next tap goes on.
  service.onJson("api/finance/user/balance", answer({{"balance", 9000}}));
  page->getUserBalance();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->myBalance().has_value(); }));
  // The chosen row outlives the failed attempt, so the next pay() opens the sheet without another
  // tap on it.
  EXPECT_TRUE(row(1)->isSelected());
  page->pay();
  ASSERT_TRUE(page->psdBoard());
  page->psdBoard()->cancleAction();
}

// 2999 cents against 30.00 is short by a single cent, the closest case on the other side of the
// limit. The sheet must not open behind the alert.
TEST_F(ConfirmBalance, TooLittleLeadsToTheRechargeOfferAndBackToANewBalance) {
  service.onJson("api/finance/user/balance", answer({{"balance", 2999}}));
  payFromBalance({.paying = "30.00"});
  auto alert = std::dynamic_pointer_cast<kit::AlertView>(kit::Alert::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "啊哦，余额不足啦！");
  EXPECT_EQ(alert->message(), "我的余额：￥29.99");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "其他支付");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "我要充值");
  EXPECT_FALSE(page->psdBoard());
  alert->clickButtonAtIndex(1);
  // The change of page runs on the test clock, so time has to pass before the new page is looked
  // for.
  lqtest::clock().advance(1);
  auto cards = top<VZRechargeableCardsVC>();
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->rechargeCardsFromType(), 1);

  // The recharge's success brings the user back; the page asks for the new balance.
  service.onJson("api/finance/user/balance", answer({{"balance", 10000}}));
  nav->popToViewController(page, false);
  // Counted after the return to the page, so that the wait is met by the request the notification
  // sets off and not by an earlier one.
  const size_t asked = service.requestCount("api/finance/user/balance");
  kit::NotificationCenter::defaultCenter().post("BalanceRechargeSuccessNotification");
  ASSERT_TRUE(waitFor("api/finance/user/balance", asked + 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->myBalance() == 10000; }));
  EXPECT_EQ(row(1)->typeNameLabel()->text(), "我的余额支付(￥100.00)");
}

// The missing password is noticed before the sheet opens. The page for setting one comes up in a
// navigation controller of its own, presented over the order page, a moment after the tip.
TEST_F(ConfirmBalance, WithoutAPayPasswordTheUserSetsOneFirst) {
  GlobalDataModel::sharedInstance()->setUser_finance_password_status(false);
  payFromBalance();
  EXPECT_EQ(tipText(), "请先设置支付密码");
  EXPECT_FALSE(page->psdBoard());
  lqtest::clock().advance(1);
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(page->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZSetPayPasswordVC>(presented->topViewController()));
}

TEST_F(ConfirmBalance, ARefusedPasswordClearsTheDigitsAndARightOneStartsTheCheck) {
  // The refusal arrives with HTTP status 200, so the page has to tell it by the code in the body.
  // The same sheet stays open, and the second try is typed straight into it without another pay().
  service.on("api/pay_order", {200, failure("91000", "支付密码错误")});
  payFromBalance();
  auto sheet = page->psdBoard();
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(kit::input::type(kDigits));
  ASSERT_TRUE(waitFor("api/pay_order", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return sheet->enteredDigits() == 0; })) << "91000 clears the digits";
  EXPECT_TRUE(sheet->window()) << "the sheet stays open";
  EXPECT_EQ(page->psdBoard(), sheet);

  service.onJson("api/pay_order", answer("done"));
  ASSERT_TRUE(kit::input::type(kDigits));
  ASSERT_TRUE(waitFor("api/pay_order", 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->psdBoard(); }));
  EXPECT_FALSE(sheet->window());
  EXPECT_EQ(loadingText(), "正在处理订单");
  const auto sent = requestsTo("api/pay_order").back();
  EXPECT_EQ(sent.field("third_party"), "balance");
  EXPECT_EQ(sent.field("order_id"), "A100");
  EXPECT_EQ(sent.field("user_pwd"), kDigits);
}

// The service takes the balance as it answers: an answer that never came may hide a payment made.
TEST_F(ConfirmBalance, APaymentWhoseAnswerWasLostIsUnknownAndNotOfferedAgain) {
  service.onJson("api/get_payment_result", answer("wait"));
  // A held request gets no answer, so only the client's own timeout can end the wait. That stands
  // for a payment that may have gone through unseen.
  service.hold("api/pay_order");
  payFromBalance();
  // Shortened only once the page has loaded, and set back as soon as the tip shows, so that
  // loading and the later result queries keep the longer limit.
  kit::Settings::shared().setForTests("request_timeout", 1.0);
  ASSERT_TRUE(kit::input::type(kDigits));
  ASSERT_TRUE(service.waitForHeld("api/pay_order", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == VZPaymentCheck::kUnknownTip; }, 10));
  kit::Settings::shared().setForTests("request_timeout", 20);
  EXPECT_FALSE(page->psdBoard());
  EXPECT_EQ(page->payView()->payButton()->titleForState(kit::ControlStateNormal), "查询支付结果");
  service.releaseAll("api/pay_order");
  service.unhold("api/pay_order");
  // The button has changed its job: this call asks for the result and sends no second payment. The
  // answer "wait" leaves the state unknown; "done", fetched after kDelay, opens the result page.
  page->pay();
  ASSERT_TRUE(waitFor("api/get_payment_result", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->paymentCheck()->state() == VZPaymentCheck::State::Unknown; }));
  EXPECT_EQ(service.requestCount("api/pay_order"), 1u) << "asked about, never paid again";
  service.onJson("api/get_payment_result", answer("done"));
  lqtest::clock().advance(VZPaymentCheck::kDelay);
  ASSERT_TRUE(lqtest::runUntil(
      [&] { return std::dynamic_pointer_cast<VZPayResultController>(nav->topViewController()) != nullptr; }));
}

TEST_F(ConfirmBalance, TheDigitsTravelInOneRequestOnlyAndAreNeverStored) {
  // Set up before the page opens, so console output from the whole payment is covered.
  kit::ConsoleCaptureForTests console;
  service.onJson("api/pay_order", answer("done"));
  service.onJson("api/get_payment_result", answer("done"));
  payFromBalance();
  ASSERT_TRUE(page->psdBoard());
  ASSERT_TRUE(kit::input::type(kDigits));
  ASSERT_TRUE(waitFor("api/pay_order", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->psdBoard(); }));
  // A second tap while the payment is checked sends nothing.
  page->pay();
  settle();
  // The payment check waits on the test clock. Moving it on brings the result query, which then is
  // among the requests searched below.
  lqtest::clock().advance(4);
  ASSERT_TRUE(waitFor("api/get_payment_result", 1));
  settle();

  size_t carrying = 0;
  for (const auto& r : service.requests()) {
    // Searching the whole body as well as the named field also finds the digits under some other
    // name. Exactly one request, the payment itself, may carry them.
    if (r.body.find(kDigits) != std::string::npos || r.hasField("user_pwd")) ++carrying;
  }
  EXPECT_EQ(carrying, 1u);
  EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
  EXPECT_FALSE(console.contains(kDigits));
  // Searched after the payment has settled, so files written along the way are included.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(lqtest::sandboxRoot())) {
    if (entry.is_regular_file()) {
      EXPECT_FALSE(fileHolds(entry.path(), kDigits)) << entry.path();
    }
  }
}

// No row is tapped here, and pay() sends the order without the password sheet. Holding the request
// keeps the payment under way while two more taps come; it is released at the end so that none
// stays open.
TEST_F(ConfirmBalance, ASecondTapDuringThePaymentSendsNothing) {
  service.hold("api/pay_order");
  open();
  page->pay();
  ASSERT_TRUE(service.waitForHeld("api/pay_order", 1));
  page->pay();
  page->pay();
  settle();
  EXPECT_EQ(service.requestCount("api/pay_order"), 1u);
  service.releaseAll("api/pay_order");
}

}  // namespace
}  // namespace ordertest
