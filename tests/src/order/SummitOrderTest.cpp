// The submission screen of a group deal: the quantity and its maximum, the three session states,
// the roads from the submit button to the order, the order's fields and the hand-over to the
// confirm screen.
#include "SummitOrderFixture.h"
#include "common/SDKCallLog.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "order/deals/VZOrderConfirmController.h"
#include "order/deals/loginView.h"
#include "service/orders/myCouponsItem.h"
#include "support/NotificationCounter.h"
#include "ui/controls/countDownButton.h"
#include "ui/pay/payView.h"

namespace ordertest {
namespace {

// Opens the submission page against the loopback service, taps its own controls and reads the
// outcome from the page's views, the recorded requests and the shared GlobalDataModel. The binding
// answer has to be set before open(), because the page asks for it on opening and open() waits for
// that request. Looping tests share one service and one model, so they clean up between cases as
// far as the next case depends on it. roads() and roadsAsSent() turn the traffic into ordered path
// lists that can be compared whole.
class SummitOrder : public SummitOrderTest {};

TEST_F(SummitOrder, MaximumQuantityFollowsTheStockAndTheLimitPerPerson) {
  // With neither stock nor limit the maximum is 100; with both, the smaller wins. The hint follows
  // the limit alone: stock 2 with limit 5 allows 2 but still names 5.
  struct Case {
    json fields;
    uint64_t max;
    const char* hint;
  } cases[] = {
      {json::object(), 100, ""},
      {{{"buy_num_limit", 3}}, 3, "(每人限购3份)"},
      {{{"coupons_stock", 2}}, 2, ""},
      {{{"coupons_stock", 10}, {"buy_num_limit", 3}}, 3, "(每人限购3份)"},
      {{{"coupons_stock", 2}, {"buy_num_limit", 5}}, 2, "(每人限购5份)"},
      {{{"buy_num_limit", "3"}}, 100, ""},  // a limit that is no number
  };
  bindStatus(1, kBound);
  signIn();
  for (const auto& c : cases) {
    open(deal(c.fields));
    EXPECT_EQ(page->topView()->maxCount(), c.max) << c.fields.dump();
    EXPECT_EQ(page->topView()->inventoryCountLabel()->text(), c.hint) << c.fields.dump();
    window->setHidden(true);
  }
}

TEST_F(SummitOrder, PayBarFollowsTheTotalWithinThePress) {
  bindStatus(1, kBound);
  signIn();
  open();
  EXPECT_EQ(page->payView()->totalLabel()->text(), "￥59.90");
  kit::input::tap(page->topView()->plusBtn());
  kit::input::tap(page->topView()->plusBtn());
  // There is no wait between the taps and this check, so the bar has to be updated inside the tap
  // itself. Two presses make the quantity 3, and 3 × 59.90 = 179.70.
  EXPECT_EQ(page->payView()->totalLabel()->text(), "￥179.70");
  // The total is held as a whole number of hundredths, 179.70 being 17970.
  EXPECT_EQ(page->total(), 17970);
}

TEST_F(SummitOrder, SessionQuerySetsThePhoneBlockAndTheHint) {
  // signedIn is the state kept on the device, isLogin is what the service answers. The masked
  // number keeps its first three digits and hides up to four after them, which leaves 12345 as
  // 123**.
  struct Case {
    const char* name;
    bool signedIn;
    int isLogin;
    std::string mobile;
    bool bound;
    std::string shown;
    bool hint;
  } cases[] = {
      {"bound", true, 1, kBound, true, "138****8000", false},
      {"bound short", true, 1, "12345", true, "123**", false},
      {"signed in, no number", true, 1, "", false, "13900001111", false},
      {"signed out", false, 0, "", false, "13900001111", true},
  };
  for (const auto& c : cases) {
    // The remembered number is set in every case, so the bound cases also prove that a bound
    // number takes precedence over it.
    GlobalDataModel::sharedInstance()->setLast_PayNumber(std::string("13900001111"));
    if (c.signedIn) signIn();
    bindStatus(c.isLogin, c.mobile);
    open();
    EXPECT_EQ(page->numberView()->hasBind(), c.bound) << c.name;
    // A bound number needs no code row, which is why the block is then 45 high instead of 91.
    EXPECT_DOUBLE_EQ(page->numberView()->frame().size.height, c.bound ? 45 : 91) << c.name;
    EXPECT_EQ(page->numberView()->phoneField()->text(), c.shown) << c.name;
    EXPECT_EQ(!page->lgView()->isHidden(), c.hint) << c.name;
    EXPECT_DOUBLE_EQ(page->lgView()->frame().size.height, c.hint ? 16 : 0) << c.name;
    window->setHidden(true);
    // The last case expects a signed-out user and would otherwise inherit the user set by signIn()
    // in the case before.
    GlobalDataModel::sharedInstance()->loginOut();
    // Without this, the wait in the next open() would be met by the request of the previous case.
    service.clearRequests();
  }
}

TEST_F(SummitOrder, SignedOutTheCodeSignsInAndTheOrderIsMadeForTheTypedNumber) {
  bindStatus(0, "");
  open();
  // Counting starts before the tap, so the notification posted by the sign-in cannot be missed.
  lqtest::NotificationCounter logins(VZSummitOrderController::kLoginSuccess);
  typeNumberAndCode("13900001111");
  kit::input::tap(page->payView()->payButton());
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  // The first query carries no number and the second the typed one. The code then signs the user
  // in, and the session is asked for once more alongside the order.
  EXPECT_EQ(roadsAsSent(5), (std::vector<std::string>{"bind -", "bind 13900001111", "mapi/login_from_gate", "bind -",
                                                      "api/add_to_order"}));
  const auto login = requestsTo("mapi/login_from_gate")[0];
  EXPECT_EQ(login.field("username"), "13900001111");
  EXPECT_EQ(login.field("password"), "246810");
  EXPECT_EQ(requestsTo("api/add_to_order")[0].field("mobilephone"), "13900001111");
  auto gdm = GlobalDataModel::sharedInstance();
  EXPECT_TRUE(gdm->isLogin());
  EXPECT_TRUE(gdm->isQuickLogin());
  // The answer gives the user id as the number 77, and the model hands it out as text.
  EXPECT_EQ(gdm->userId(), "77");
  EXPECT_EQ(gdm->user_moible_phone(), "13900001111");  // a null bound number leaves the typed one
  EXPECT_EQ(gdm->user_token(), "im77");
  EXPECT_EQ(logins.count, 1);
}

TEST_F(SummitOrder, SignedInTheNumberIsProvedAndTheStatusChoosesTheRoad) {
  // Both statuses lead straight on to the order, and only 1 shows a tip on the way. Status 3 takes
  // a different road and has its own test below.
  struct Case {
    int status;
    const char* tip;
  } cases[] = {{1, "当前账号已经成功绑定此手机号"}, {2, ""}};
  for (const auto& c : cases) {
    signIn();
    bindStatus(1, "");
    service.onJson("mapi/check_user_mobile", ok({{"bind_status", c.status}}));
    open();
    typeNumberAndCode("13900001111", "1357");
    kit::input::tap(page->payView()->payButton());
    ASSERT_TRUE(waitFor("api/add_to_order", 1)) << c.status;
    EXPECT_EQ(tipText(), c.tip) << c.status;
    EXPECT_EQ(roads(),
              (std::vector<std::string>{"bind -", "bind 13900001111", "mapi/check_user_mobile", "api/add_to_order"}))
        << c.status;
    EXPECT_EQ(requestsTo("mapi/check_user_mobile")[0].field("vcode"), "1357");
    // The order request has only reached the service so far; its answer must come back before the
    // confirm screen can be on top.
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<VZOrderConfirmController>(nav->topViewController())) << c.status;
    window->setHidden(true);
    // The checks read the first request of a path and compare the whole list, so requests of the
    // previous case would be taken for those of the next.
    service.clearRequests();
    lqtest::clock().advance(2);
  }
}

TEST_F(SummitOrder, ANumberOfAnotherAccountSwitchesTheAccountAndOrdersAfterTheAlert) {
  signIn();
  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setThirdSiteType(std::string("2"));
  kit::Application::sharedApplication().setDeviceToken("<ab cd>");
  bindStatus(1, "");
  service.onJson("mapi/check_user_mobile", ok({{"bind_status", 3}}));
  // This replaces the fixture's user 77, so that the id 88 at the end can only come from the
  // sign-in made during the switch.
  service.onJson("mapi/login_from_gate", ok({{"user_id", 88},
                                             {"user_name", "另一个"},
                                             {"session_id", "s88"},
                                             {"user_type", "1"},
                                             {"my_mobile_phone", "13900002222"},
                                             {"token", "im88"}}));
  // Holding the answer freezes the switch halfway, which lets the test look at the state between
  // sending the sign-out and hearing back.
  service.hold("mapi/logout");
  open();
  lqtest::NotificationCounter logouts("UserLogOutSuccessNotificationName"),
      removes("UserNotificationCenterRemoveSuccessName"), cleans("CleanPost");
  // The log is emptied before the tap, so the first RCIM entry found later belongs to this
  // sign-out.
  SDKCallLog::shared().clear();
  typeNumberAndCode("13900002222");
  kit::input::tap(page->payView()->payButton());
  ASSERT_TRUE(service.waitForHeld("mapi/logout", 1));
  // Signed out here before the service answered the sign-out.
  EXPECT_FALSE(gdm->isLogin());
  // The token was set as "<ab cd>" and is sent without its angle brackets and space.
  EXPECT_EQ(requestsTo("mapi/logout")[0].field("device_token"), "abcd");
  EXPECT_EQ(logouts.count + removes.count + cleans.count, 3);
  const auto rcim = SDKCallLog::shared().callsOf("RCIM");
  ASSERT_FALSE(rcim.empty());
  EXPECT_EQ(rcim[0].operation, "disconnect");
  EXPECT_EQ(rcim[0].arguments, std::vector<std::string>{"NO"});
  service.releaseAll("mapi/logout");
  // The alert is awaited only after the held answer is released, since until then the sign-out is
  // still pending.
  ASSERT_TRUE(lqtest::runUntil([] { return !kit::Alert::presented().empty(); }));
  auto alert = kit::Alert::presented()[0];
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "\"13900002222\"已绑定其他账号，完成验证将切换登录到\"13900002222\"上");
  // While the alert is up no order may have been sent; pressing its button below is what lets the
  // order go out.
  EXPECT_EQ(service.requestCount("api/add_to_order"), 0u);
  alert->clickButtonAtIndex(0);
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  EXPECT_EQ(requestsTo("api/add_to_order")[0].field("mobilephone"), "13900002222");
  EXPECT_EQ(roadsAsSent(7),
            (std::vector<std::string>{"bind -", "bind 13900002222", "mapi/check_user_mobile", "mapi/logout",
                                      "mapi/login_from_gate", "bind -", "api/add_to_order"}));
  EXPECT_EQ(gdm->userId(), "88");
}

TEST_F(SummitOrder, OrderCarriesTheDealTheQuantityAndTheExactPrice) {
  // The quantity starts at 1, so 11 presses make 12, and 12 × 59.90 = 718.80. In the second case 3
  // × 33.33 = 99.99, and the total has to arrive with both decimals exact. goods_list joins the
  // word coupons, the deal id and the quantity with underscores.
  struct Case {
    int64_t dealId;
    const char* price;
    int presses;
    const char* goods;
    const char* total;
  } cases[] = {{7, "59.90", 11, "coupons_7_12", "718.80"}, {1024, "33.33", 2, "coupons_1024_3", "99.99"}};
  signIn();
  bindStatus(1, kBound);
  for (const auto& c : cases) {
    open(deal({{"coupons_id", c.dealId}, {"real_price", c.price}}));
    for (int i = 0; i < c.presses; ++i) kit::input::tap(page->topView()->plusBtn());
    kit::input::tap(page->payView()->payButton());
    ASSERT_TRUE(waitFor("api/add_to_order", 1));
    const auto sent = requestsTo("api/add_to_order")[0];
    EXPECT_EQ(sent.field("goods_list"), c.goods);
    EXPECT_EQ(sent.field("order_price"), c.total);
    EXPECT_EQ(sent.field("mobilephone"), kBound);
    // The field must be absent altogether, not merely sent empty.
    EXPECT_FALSE(sent.hasField("red_list"));
    // The order's answer is given time to arrive before the window is hidden and the next case
    // opens a new page.
    settle();
    window->setHidden(true);
    service.clearRequests();
  }
}

TEST_F(SummitOrder, TheCreatedOrderGoesToTheConfirmScreenWithoutRedPacket) {
  signIn();
  bindStatus(1, kBound);
  open();
  kit::input::tap(page->topView()->plusBtn());
  kit::input::tap(page->payView()->payButton());
  // Creating the order replaces the top screen, so waiting for any other controller on top covers
  // the whole way from tap to hand-over.
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }, 10));
  auto confirm = std::dynamic_pointer_cast<VZOrderConfirmController>(nav->topViewController());
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->orderID(), "LQD1");
  EXPECT_EQ(confirm->orderCount(), "2");
  EXPECT_EQ(confirm->orderType(), "coupons");
  // These comparisons are by identity: the confirm screen gets the same deal and order objects
  // that the submission page holds, not equal copies.
  EXPECT_EQ(confirm->orderInfo(), page->item());
  ASSERT_TRUE(confirm->myItem());
  EXPECT_EQ(confirm->myItem(), page->myItem());
  EXPECT_EQ(confirm->myItem()->order_id, "LQD1");
  EXPECT_FALSE(confirm->userRed());
  EXPECT_FALSE(confirm->isFreePay());
  EXPECT_FALSE(confirm->rePay());
  EXPECT_EQ(lqtest::hudText(*window, kLoadingViewTag), "");
  // The submission screen stays beneath, unchanged.
  EXPECT_EQ(nav->viewControllers()[1], page);
}

TEST_F(SummitOrder, NothingIsSentForAZeroQuantityAWrongNumberAMissingCodeOrNoNetwork) {
  // Each case has just one thing wrong, so its tip can be traced to that. One press of minus takes
  // the quantity from 1 to 0, and a code of a single space counts as missing.
  struct Case {
    const char* name;
    bool bound;
    int minus;
    std::string phone, code;
    bool offline;
    const char* tip;
  } cases[] = {
      {"zero", true, 1, "", "", false, "您还一个没选呢~"},
      {"wrong number", false, 0, "1380a", "1", false, "请填写正确手机号"},
      {"no code", false, 0, "13900001111", " ", false, "请填写验证码"},
      {"offline", true, 0, "", "", true, "您当前没有网络,请检查您的网络"},
  };
  signIn();
  for (const auto& c : cases) {
    bindStatus(1, c.bound ? kBound : "");
    open();
    for (int i = 0; i < c.minus; ++i) kit::input::tap(page->topView()->minusBtn());
    if (!c.bound) typeNumberAndCode(c.phone, c.code);
    // The network goes away only after open(), which needs it for the session query.
    if (c.offline) kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
    // The session query made while opening is dropped here, so an empty list later means that the
    // tap itself sent nothing.
    service.clearRequests();
    kit::input::tap(page->payView()->payButton());
    // The wait gives a request sent by mistake the time to show up before its absence is checked.
    settle();
    EXPECT_EQ(tipText(), c.tip) << c.name;
    EXPECT_TRUE(roads().empty()) << c.name;
    EXPECT_EQ(lqtest::hudText(*window, kLoadingViewTag), "") << c.name;
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    lqtest::clock().advance(2);
    window->setHidden(true);
  }
}

TEST_F(SummitOrder, CodeButtonChecksTheNumberAndCountsDownOnceSent) {
  signIn();
  bindStatus(1, "");
  open();
  page->numberView()->phoneField()->setText("138a");
  kit::input::tap(page->numberView()->verifyBtn());
  settle();
  EXPECT_EQ(tipText(), "请填写正确手机号");
  EXPECT_EQ(service.requestCount("mapi/send_gate_code"), 0u);
  // The clock moves on so that the tip about the wrong number is not mistaken for one from the
  // second tap.
  lqtest::clock().advance(2);
  page->numberView()->phoneField()->setText("13900001111");
  kit::input::tap(page->numberView()->verifyBtn());
  ASSERT_TRUE(waitFor("mapi/send_gate_code", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "动态密码已发送"; }));
  EXPECT_EQ(requestsTo("mapi/send_gate_code")[0].field("mobilephone"), "13900001111");
  // Once the code is sent, the focus moves to the code field and the button starts counting down.
  EXPECT_TRUE(page->numberView()->codeField()->isFirstResponder());
  EXPECT_TRUE(page->numberView()->verifyBtn()->isCounting());
}

TEST_F(SummitOrder, TheLastTypedNumberIsThereAfterARestart) {
  signIn();
  bindStatus(1, "");
  service.onJson("mapi/check_user_mobile", ok({{"bind_status", 2}}));
  open();
  typeNumberAndCode("13900003333");
  kit::input::tap(page->payView()->payButton());
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  settle();

  // The page and the singletons are gone after this and the stores are read again from disk, so
  // the number can only come back from what was saved.
  restartApp();
  signIn();
  // The number must stay unbound here, since a bound one would fill the field in its masked form
  // instead.
  bindStatus(1, "");
  open();
  EXPECT_EQ(page->numberView()->phoneField()->text(), "13900003333");
}

TEST_F(SummitOrder, AFailedOrderIsReportedOnlyOnTopAndCanBeSubmittedAgain) {
  signIn();
  bindStatus(1, kBound);
  // The answer carries two texts, and the tip is expected to show message, not msg.
  service.onJson("api/add_to_order", json{{"code", "3"}, {"msg", "stock"}, {"message", "库存不足"}}.dump());
  for (bool onTop : {true, false}) {
    open();
    // While the answer is held, the loading text can be checked and another screen can be pushed
    // before the failure arrives.
    service.hold("api/add_to_order");
    kit::input::tap(page->payView()->payButton());
    ASSERT_TRUE(service.waitForHeld("api/add_to_order", 1));
    EXPECT_EQ(lqtest::hudText(*window, kLoadingViewTag), "正在获取订单信息");
    if (!onTop) {
      auto other = kit::make<kit::ViewController>();
      other->init();
      nav->pushViewController(other, false);
    }
    service.releaseAll("api/add_to_order");
    // The loading text has to go away in both cases, even when the page is covered and the failure
    // itself is not reported.
    ASSERT_TRUE(lqtest::runUntil([&] { return lqtest::hudText(*window, kLoadingViewTag).empty(); })) << onTop;
    settle();
    EXPECT_EQ(tipText(), onTop ? "库存不足" : "") << onTop;
    EXPECT_FALSE(page->myItem()) << onTop;
    // The hold is lifted before the second submission, which would otherwise be held as well.
    service.unhold("api/add_to_order");
    if (onTop) {
      lqtest::clock().advance(2);
      kit::input::tap(page->payView()->payButton());
      // The count includes the failed attempt, so 2 means that one new request was sent.
      EXPECT_TRUE(waitFor("api/add_to_order", 2));
      settle();
    }
    window->setHidden(true);
    service.clearRequests();
    lqtest::clock().advance(2);
  }
}

}  // namespace
}  // namespace ordertest
