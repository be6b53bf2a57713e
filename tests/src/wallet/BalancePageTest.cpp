// The balance page: the counted amount, a request at each appearance, the merchant hint, the
// bind-phone gate, withdrawal and pay management.
#include <algorithm>

#include "WalletScreenFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "lq/views/CountingLabel.h"
#include "promo/redpackets/VZMyRedPackedViewController.h"
#include "promo/tickets/VZCustomTicketView.h"
#include "promo/tickets/VZMyTicketViewController.h"
#include "support/ScreenCheck.h"
#include "wallet/balance/VZBalanceDetailsVC.h"
#include "wallet/balance/VZMyBalanceHeader.h"
#include "wallet/balance/VZMyBalanceVC.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wallet/password/VZPayManageVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/security/VZSecurityVC.h"

namespace wallettest {
namespace {

// Drives the balance page in a navigation stack against a scripted balance of 12345 fen and checks
// the amount shown, the requests counted and the screen that a tap leads to. Two kinds of time are
// at work: answers arrive while the run loop runs, but the amount counts up on the test clock. A
// test therefore waits for myBalance first and advances the clock afterwards. User type, phone
// number and password status are set on the shared data model, whose values decide what the page
// shows or opens.
class BalancePageTest : public WalletScreenTest {
 protected:
  void SetUp() override {
    WalletScreenTest::SetUp();
    // The default answer has to be in place before a page opens; a test changes it by scripting
    // the same path again.
    service.onJson("api/finance/user/balance", answer({{"balance", 12345}}));
  }
  // Returns once the balance has arrived, while the label may still be counting, so amount() is
  // final only after the clock has been advanced.
  void open() {
    page = kit::make<VZMyBalanceVC>();
    page->initWithShowBackButton(true, true, true);
    push(page);
    ASSERT_TRUE(waitFor("api/finance/user/balance", 1));
    ASSERT_TRUE(lqtest::runUntil([&] { return page->bHeader()->myBalance() == 12345; }));
  }
  std::string amount() { return page->bHeader()->moneyLabel()->text(); }
  void tapRow(int64_t row) { kit::input::tap(page->tableView()->cellForRowAtIndexPath({0, row})); }
  // A screen may be presented inside a navigation controller of its own; then its top screen is
  // the one wanted. With nothing presented the cast fails and the result is null.
  std::shared_ptr<kit::ViewController> presented() {
    auto shown = nav->presentedViewController();
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(shown);
    return stack ? stack->topViewController() : shown;
  }

  std::shared_ptr<VZMyBalanceVC> page;
};

TEST_F(BalancePageTest, TheBalanceInFenCountsFromTheAmountShownToItsYuan) {
  // The balance may come as text, as a number or as null, which counts as 0. Fen become yuan with
  // two decimals: 13107207 reads 131072.07.
  struct Row {
    json balance;
    int64_t fen;
    const char* shown;
  } rows[] = {{"500", 500, "5.00"}, {13107207, 13107207, "131072.07"}, {12345, 12345, "123.45"}, {nullptr, 0, "0.00"}};
  open();
  lqtest::clock().advance(1);
  EXPECT_EQ(amount(), "123.45");
  // Each count starts from the amount the row before left: 123.45, 5.00, 131072.07, 123.45, 0.00.
  // Neighbouring amounts must differ, or the half-way check against the old amount could not hold.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    const std::string before = amount();
    service.onJson("api/finance/user/balance", answer({{"balance", row.balance}}));
    page->loadData();
    ASSERT_TRUE(lqtest::runUntil([&] { return page->bHeader()->myBalance() == row.fen; }));
    // Half-way through the 0.6 s count the amount is neither the old one nor the new one yet.
    lqtest::clock().advance(0.3);
    EXPECT_NE(amount(), row.shown);
    EXPECT_NE(amount(), before);
    // 0.3 + 0.31 = 0.61 s, just past the end of the count.
    lqtest::clock().advance(0.31);
    EXPECT_EQ(amount(), row.shown);
  }
}

TEST_F(BalancePageTest, EveryAppearanceAsksAgainAndAFailureKeepsTheAmount) {
  open();
  lqtest::clock().advance(1);
  // Any screen over the page will do; popping it makes the page appear a second time.
  auto over = kit::make<kit::ViewController>();
  over->init();
  push(over);
  // Scripted before the pop, since the appearance itself sends the request.
  service.onJson("api/finance/user/balance", refusal("500", "忙"));
  nav->popViewControllerAnimated(false);
  settle();
  ASSERT_TRUE(waitFor("api/finance/user/balance", 2));
  // A failure here leaves no visible mark to wait for, so the loop gets 0.2 s to deliver it.
  lqtest::runUntil([] { return false; }, 0.2);
  lqtest::clock().advance(1);
  EXPECT_EQ(amount(), "123.45");
  // The failed reload stays silent: the old amount remains and no tip comes up.
  EXPECT_EQ(tip(), "");
}

// Back from a recharge (a screen over the page), the new balance is asked for as soon as the page
// begins to appear: it counts in while the page slides back, and stands once the count is over.
TEST_F(BalancePageTest, BackOnThePageTheBalanceIsAskedForAsItBeginsToAppear) {
  open();
  lqtest::clock().advance(1);
  auto over = kit::make<kit::ViewController>();
  over->init();
  push(over);
  // A balance other than the first, so the wait for 54321 cannot be met by the old value.
  service.onJson("api/finance/user/balance", answer({{"balance", 54321}}));
  nav->popViewControllerAnimated(true);
  // No settle() stands between the pop and this wait, so the request has to come from the start of
  // the appearance.
  ASSERT_TRUE(waitFor("api/finance/user/balance", 2)) << "asked before the slide back has ended";
  ASSERT_TRUE(lqtest::runUntil([&] { return page->bHeader()->myBalance() == 54321; }));
  lqtest::clock().advance(VZMyBalanceHeader::kCountDuration + 0.05);
  EXPECT_EQ(amount(), "543.21");
  // Lets the slide back finish, to show that its end adds no third request.
  settle();
  EXPECT_EQ(service.requestCount("api/finance/user/balance"), 2u) << "asked once for the appearance";
}

TEST_F(BalancePageTest, TheMerchantHintShowsForMerchantsOnly) {
  for (const char* type : {"2", "1"}) {
    SCOPED_TRACE(type);
    GlobalDataModel::sharedInstance()->setUser_type(std::string(type));
    open();
    const bool merchant = std::string(type) == "2";
    EXPECT_EQ(page->bHeader()->storeUserTipL() != nullptr, merchant);
    // The hint is checked twice, as a label the header holds and as text found on the screen, so a
    // label that exists but is not seen fails too.
    const auto seen = lqtest::seenTexts(*page->view());
    const bool shown = std::any_of(seen.begin(), seen.end(), [](const lqtest::SeenText& t) {
      return t.text == "商家余额请登录到甲漆坊商家版进行查看！";
    });
    EXPECT_EQ(shown, merchant);
    nav->popViewControllerAnimated(false);
    settle();
  }
}

TEST_F(BalancePageTest, RechargeAndPayManagementNeedABoundMobileNumber) {
  // A single blank counts as no number, just as an empty one would not be enough to pass the gate.
  GlobalDataModel::sharedInstance()->setUser_moible_phone(std::string(" "));
  open();
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    if (which == 0) {
      kit::input::tap(page->bHeader()->button_rechargeable());
    } else {
      tapRow(1);
    }
    EXPECT_EQ(tip(), "请先绑定手机号");
    settle();
    EXPECT_TRUE(nav->presentedViewController());
    // The bind screen is presented over the stack, not pushed, so the balance page is still on top
    // of it.
    EXPECT_EQ(nav->topViewController(), page);
    nav->dismissViewControllerAnimated(false);
    settle();
    // Without this the second round could pass on the tip left by the first.
    clearTip();
  }
  // The page stays open: the number is looked up at the tap, so a newly bound one works at once.
  GlobalDataModel::sharedInstance()->setUser_moible_phone(std::string("13800138000"));
  kit::input::tap(page->bHeader()->button_rechargeable());
  settle();
  auto cards = std::dynamic_pointer_cast<VZRechargeableCardsVC>(nav->topViewController());
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->rechargeCardsFromType(), 0);
}

// The wallet leads to the cards and coupons: "我的卡券" on the bar opens their hub, whose red-packet
// tile opens the user's red packets.
TEST_F(BalancePageTest, TheTicketButtonOpensTheHubOfCardsAndCoupons) {
  // An empty list is enough, because the test checks which screen opens and not what it lists.
  service.onJson("mapi/get_user_red_packets", answer({{"red_list", json::array()}}));
  open();
  ASSERT_TRUE(page->ticketButton());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的卡券"}));
  kit::input::tap(page->ticketButton());
  settle();
  auto hub = std::dynamic_pointer_cast<VZMyTicketViewController>(nav->topViewController());
  ASSERT_TRUE(hub);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的卡券", "我的团购券", "我的红包"}));
  kit::input::tap(hub->redPacketTile());
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZMyRedPackedViewController>(nav->topViewController()));
}

TEST_F(BalancePageTest, WithdrawalOffersTheHotlineAndNeverAsksTheService) {
  // The same setting feeds both the alert's text and the number dialled.
  kit::Settings::shared().setForTests("service_hotline", "400-123-4567");
  kit::Application::sharedApplication().setInstalledSchemesForTests({"telprompt"});
  open();
  // Taken after the page has loaded, so the comparison at the end covers the withdrawal alone.
  const size_t requests = service.requestCount();
  kit::input::tap(page->bHeader()->button_withdraw());
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "请拨打甲漆坊客服热线400-123-4567进行提现申请，我们将尽快为您处理");
  ASSERT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  // Button 0 closes the alert without dialling; button 1 is the one that opens the telprompt
  // address.
  alert->clickButtonAtIndex(0);
  EXPECT_TRUE(kit::Application::sharedApplication().openedURLsForTests().empty());
  kit::input::tap(page->bHeader()->button_withdraw());
  kit::Alert::top()->clickButtonAtIndex(1);
  EXPECT_EQ(kit::Application::sharedApplication().openedURLsForTests(),
            (std::vector<std::string>{"telprompt://400-123-4567"}));
  EXPECT_EQ(service.requestCount(), requests);
}

TEST_F(BalancePageTest, PayManagementAndTheSecurityQuestionAfterAFirstPassword) {
  // The details page's answer comes while the test goes on: a failure's tip would take the next tap.
  service.onJson("api/finance/log/user", answer({{"listdata", json::array()}}));
  open();
  tapRow(0);
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZBalanceDetailsVC>(nav->topViewController()));
  ASSERT_TRUE(waitFor("api/finance/log/user", 1));
  nav->popToViewController(page, false);
  settle();

  tapRow(1);
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZPayManageVC>(nav->topViewController()));
  nav->popToViewController(page, false);
  settle();

  // The same row now leads elsewhere: without a pay password it presents the page that sets the
  // first one.
  GlobalDataModel::sharedInstance()->setUser_finance_password_status(false);
  tapRow(1);
  settle();
  auto set = std::dynamic_pointer_cast<VZSetPayPasswordVC>(presented());
  ASSERT_TRUE(set);
  EXPECT_EQ(set->setPayPasswordType(), 0);
  EXPECT_TRUE(set->isPresent());
  // The balance page is the delegate, which is how the set page can report back to it.
  EXPECT_EQ(set->delegate(), page);
  nav->dismissViewControllerAnimated(false);
  settle();

  // Called directly in place of a user's choice after the first password. The earlier screen is
  // dismissed first, so presented() can only find the new one.
  EXPECT_TRUE(page->clickGotoSetSecurityVC());
  settle();
  auto security = std::dynamic_pointer_cast<VZSecurityVC>(presented());
  ASSERT_TRUE(security);
  EXPECT_EQ(security->securityType(), 1);
  EXPECT_TRUE(security->isPresent());
}

TEST_F(BalancePageTest, DrawnReadably) {
  // A merchant, so that the hint is on the screen to be checked with the rest.
  GlobalDataModel::sharedInstance()->setUser_type(std::string("2"));
  open();
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"我的余额", "当前余额", "￥", "123.45", "商家余额请登录到甲漆坊商家版进行查看！",
                                      "充值", "提现", "余额明细", "支付管理"}));
}

}  // namespace
}  // namespace wallettest
