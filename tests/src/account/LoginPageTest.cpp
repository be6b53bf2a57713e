/*
 * Runs the login page against scripted service answers and checks the requests it sends, the
 * session it fills, the tips it shows and the pages it opens. A test scripts the answer for a
 * path, fills the fields and taps the button, then waits first for the request and after that for
 * the session or the loading sign to change, because the answer is handled later than the request
 * arrives. On success the data goes from the answer into the session, is announced by two
 * notifications, and leads on to the token and push-binding requests. A password reset starts the
 * same login from a notification, without the form.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZAccountParts.h"
#include "account/VZDynamicPasswordVC.h"
#include "account/VZFindPasswordVC.h"
#include "account/VZLoginViewController.h"
#include "account/VZPhoneAndMailRegisterVC.h"
#include "app/TesselTabBar.h"
#include "common/SDKCallLog.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Notification.h"

namespace {

using accounttest::json;
using accounttest::loginAnswer;

// The content of a good login answer. The id is a number here but the session gives it back as the
// text "42". Tests that need another answer change a copy.
const json kContent = {{"user_id", 42},    {"user_name", "lacquer42"}, {"session_id", "s-1"},
                       {"user_type", "1"}, {"token", "im-token"},      {"my_mobile_phone", "13800000000"}};

class LoginPage : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    AccountFixture::SetUp();
    page = kit::make<VZLoginViewController>();
    page->initWithShowBackButton(true);
    present(page);
  }
  void fill(const std::string& account, const std::string& password) {
    typeInto(page->userName(), account);
    typeInto(page->passWord(), password);
  }
  // The root presents the login page, so nothing presented means the page is gone.
  bool closed() const { return root->presentedViewController() == nullptr; }

  std::shared_ptr<VZLoginViewController> page;
};

TEST_F(LoginPage, TheButtonFollowsBothFields) {
  auto button = page->loginButton();
  EXPECT_FALSE(vzaccount::isActionEnabled(*button));
  EXPECT_EQ(button->backgroundColor(), colorWithHex(0xFBAEBF));
  typeInto(page->userName(), "1");
  EXPECT_FALSE(vzaccount::isActionEnabled(*button)) << "the password is still empty";
  // The button only looks for any text at all. The blank is removed later, on the tap, where the
  // next test shows it being turned down.
  typeInto(page->passWord(), " ");
  EXPECT_TRUE(vzaccount::isActionEnabled(*button)) << "a blank counts as text for the button";
  EXPECT_EQ(button->backgroundColor(), colorWithHex(0xFF4770));
  replaceText(page->userName(), "");
  EXPECT_FALSE(vzaccount::isActionEnabled(*button));
}

TEST_F(LoginPage, BlanksAreRemovedAndEmptyTextsSendNothing) {
  struct Row {
    const char* account;
    const char* password;
    const char* tip;
  } rows[] = {
      {"   ", "secret", "不存在的用户名"},
      {"138 0000", "   ", "您还没有输入密码哦"},
  };
  // In each row one field holds nothing but blanks, which leaves it empty after their removal, so
  // the page answers with that field's own tip.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tip);
    replaceText(page->userName(), row.account);
    replaceText(page->passWord(), row.password);
    tap(page->loginButton());
    EXPECT_EQ(tipText(), row.tip);
    clearTip();
  }
  EXPECT_EQ(service.requestCount("/mapi/login"), 0u);

  service.onJson("mapi/login", loginAnswer(kContent));
  replaceText(page->userName(), " 138 0000 0000 ");
  // Blanks inside the text go as well, and so does the tab: "se cr\tet " is sent as "secret".
  replaceText(page->passWord(), "se cr\tet ");
  tap(page->loginButton());
  EXPECT_TRUE(loadingShown());
  waitFor("/mapi/login");
  auto sent = last("/mapi/login");
  EXPECT_EQ(sent.field("username"), "13800000000");
  EXPECT_EQ(sent.field("password"), "secret");
  EXPECT_EQ(sent.field("app_id"), "1");
  // waitFor only shows that the request arrived. The session is filled when the page has handled
  // the answer, so that needs its own wait.
  until([&] { return session().userSession().has_value(); });
  // The session keeps the cleaned texts that were sent, not what was typed.
  EXPECT_EQ(session().passWord(), "secret");
  EXPECT_EQ(session().userLoginName(), "13800000000");
}

TEST_F(LoginPage, ASuccessfulLoginFillsTheSessionAnnouncesItAndClosesThePage) {
  // The token is given in the bracketed form with a blank. The binding request below must carry it
  // without brackets and blank.
  app->setDeviceToken("<aaaaaaaa bbbbbbbb>");
  service.onJson("mapi/login", loginAnswer(kContent));
  service.onJson("mapi/push_binding", R"({"code": 1})");
  lqtest::NotificationCounter success("UserLoginSuccessNotificationName");
  lqtest::NotificationCounter custom("UserLoginInCustomNotificationName");
  std::vector<std::string> order;
  // One observer collects both login notifications in a single list, which shows their order. The
  // two counters could not.
  kit::NotificationCenter::defaultCenter().addObserver(&order, "", [&](const kit::Notification& n) {
    if (n.name.rfind("UserLogin", 0) == 0) order.push_back(n.name);
  });
  fill("13800000000", "secret");
  tap(page->loginButton());
  waitFor("/mapi/push_binding");
  // The callback writes to the local vector, so it is removed before the vector can go out of
  // scope.
  kit::NotificationCenter::defaultCenter().removeObserver(&order);
  EXPECT_EQ(order, (std::vector<std::string>{"UserLoginSuccessNotificationName", "UserLoginInCustomNotificationName"}));
  EXPECT_EQ(session().userId(), "42");
  EXPECT_EQ(session().userName(), "lacquer42");
  EXPECT_EQ(session().user_type(), "1");
  EXPECT_EQ(session().user_moible_phone(), "13800000000");
  EXPECT_EQ(session().user_token(), "im-token");
  EXPECT_TRUE(session().isShowMessage());
  EXPECT_EQ(tipText(), "登录成功");
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(last("/mapi/push_binding").field("device_token"), "aaaaaaaabbbbbbbb");
  EXPECT_EQ(last("/mapi/push_binding").field("user_id"), "42");
  EXPECT_EQ(service.requestCount("/mapi/get_user_token"), 0u) << "the answer's token is used";
  auto connects = SDKCallLog::shared().callsOf("RCIM");
  // A fatal check, because back() on an empty list is undefined.
  ASSERT_FALSE(connects.empty());
  EXPECT_EQ(connects.back().operation, "connectWithToken");
  EXPECT_EQ(connects.back().arguments.at(0), "im-token");
  // Gives the closing animation time to end before the page is looked for.
  settle();
  EXPECT_TRUE(closed());
  EXPECT_FALSE(session().isShowingLogin());
}

TEST_F(LoginPage, ABlankTokenIsFetchedAndNoPushTokenMeansNoBinding) {
  json content = kContent;
  content["token"] = "";
  // With the phone missing from the answer, the number stored on the next line must survive the
  // login.
  content.erase("my_mobile_phone");
  session().setUser_moible_phone(std::string("13900000000"));
  service.onJson("mapi/login", loginAnswer(content));
  service.onJson("mapi/get_user_token", R"({"code": 1, "content": {"token": "fetched"}})");
  fill("a@b.cn", "secret");
  tap(page->loginButton());
  waitFor("/mapi/get_user_token");
  until([&] { return session().user_token() == "fetched"; });
  EXPECT_EQ(session().user_moible_phone(), "13900000000") << "kept when the answer has none";
  // This test sets no device token, so there is nothing to bind.
  EXPECT_EQ(service.requestCount("/mapi/push_binding"), 0u);
}

TEST_F(LoginPage, FailuresAndAnswersWithoutContentLeaveTheSessionAndThePage) {
  struct Row {
    const char* name;
    std::string answer;
    const char* tip;
  } rows[] = {
      {"service error", R"({"code": 2001, "msg": "x", "message": "密码错误"})", "密码错误"},
      {"code 1 without content", R"({"code": 1})", "当前网络信号不好,请检查您的网络连接!~"},
      {"code 1 with empty content", R"({"code": 1, "content": {}})", "当前网络信号不好,请检查您的网络连接!~"},
  };
  lqtest::NotificationCounter success("UserLoginSuccessNotificationName");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    service.onJson("mapi/login", row.answer);
    // The service counts over all rows. Waiting for one more than before keeps an earlier row's
    // request from ending the wait too soon.
    const size_t before = service.requestCount("/mapi/login");
    replaceText(page->userName(), "13800000000");
    replaceText(page->passWord(), "secret");
    tap(page->loginButton());
    waitFor("/mapi/login", before + 1);
    // The loading sign goes away when the answer has been handled, so the tip and the session can
    // be checked after it.
    until([&] { return !loadingShown(); });
    // For the service error the tip is the answer's "message", not its "msg". A success code
    // without usable content gets the network tip.
    EXPECT_EQ(tipText(), row.tip);
    EXPECT_FALSE(session().userSession().has_value());
    EXPECT_FALSE(closed());
    clearTip();
  }
  EXPECT_EQ(success.count, 0);
}

TEST_F(LoginPage, APasswordResetLogsInAtOnceWithTheNewPassword) {
  // The answer is held back so that the loading sign and the request can be checked while the
  // login is still under way.
  service.hold("mapi/login");
  kit::NotificationCenter::defaultCenter().post("UserUpdatePassWordSuccessName",
                                                json{{"phoneNumber", "138 0000"}, {"password", "new pass"}});
  EXPECT_TRUE(loadingShown());
  ASSERT_TRUE(service.waitForHeld("mapi/login", 1));
  auto sent = last("/mapi/login");
  EXPECT_EQ(sent.field("username"), "138 0000") << "no blank removal after a reset";
  // The blank in the password stays too. Only texts taken from the form are cleaned.
  EXPECT_EQ(sent.field("password"), "new pass");
  service.releaseAll("mapi/login");
}

TEST_F(LoginPage, TheBackButtonReturnsToTheFormerTabOnlyWithIsChangeTab) {
  // The selected tab is 0 and the former one 1, so the index afterwards tells whether the page
  // switched.
  root->tabBar()->setOldSelectedIndex(1);
  page->goBack();
  settle();
  EXPECT_TRUE(closed());
  EXPECT_EQ(root->selectedIndex(), 0u) << "without isChangeTab the tab stays";

  auto again = kit::make<VZLoginViewController>();
  again->setIsChangeTab(true);
  again->initWithShowBackButton(true);
  present(again);
  again->goBack();
  settle();
  EXPECT_EQ(root->selectedIndex(), 1u);
}

TEST_F(LoginPage, LinksOpenRegistrationQuickLoginAndRecovery) {
  page->handleRegisterBtnAction();
  settle();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(page->presentedViewController());
  ASSERT_TRUE(presented);
  // Registration is presented in a navigation controller of its own, while quick login and
  // recovery are pushed on the login page's controller.
  EXPECT_TRUE(std::dynamic_pointer_cast<VZPhoneAndMailRegisterVC>(presented->viewControllers().front()));
  page->dismissViewControllerAnimated(false);
  settle();

  page->handleShortcutLoginBtnAction();
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZDynamicPasswordVC>(page->navigationController()->topViewController()));
  // Back to the login page first, so that the next check sees the page pushed by recovery.
  page->navigationController()->popToRootViewControllerAnimated(false);
  page->handleFindPasswordBtnAction();
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZFindPasswordVC>(page->navigationController()->topViewController()));
}

TEST_F(LoginPage, ReturnKeyWalksFromAccountToPassword) {
  page->userName()->becomeFirstResponder();
  kit::input::pressReturn();
  EXPECT_TRUE(page->passWord()->isFirstResponder());
  kit::input::pressReturn();
  EXPECT_FALSE(page->passWord()->isFirstResponder());
  EXPECT_EQ(service.requestCount("/mapi/login"), 0u) << "the password's return key does not log in";
}

}  // namespace
