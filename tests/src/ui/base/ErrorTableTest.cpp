/*
 * Checks how a base screen turns a failure into what the user meets: a tip, an activation alert or
 * a login screen. The cases feed one shown screen numeric error codes, code texts and location
 * errors, then read the tip, the top alert and the controller that the root presents. Login state
 * and the showing-login flag live in a shared singleton, so table rows end in clear() before the
 * next begins. The last case takes the same route from loopback requests that come back with an
 * expired session.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "ScreenFixture.h"
#include "account/VZActViewController.h"
#include "account/VZLoginViewController.h"
#include "kit/controls/Alert.h"
#include "kit/stores/Settings.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"

namespace {

using nlohmann::json;

class ErrorTable : public uitest::ScreenFixture {
 protected:
  void SetUp() override {
    uitest::ScreenFixture::SetUp();
    screen = kit::make<VZBaseVC>();
    screen->initWithShowBackButton(true);
    show(screen);
  }

  // The login screen the root presents, or null.
  std::shared_ptr<VZLoginViewController> presentedLogin() const {
    // The login screen counts only as the first controller of a presented navigation controller.
    // Casting a null pointer gives null, which covers the case of nothing being presented.
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
    return presented ? std::dynamic_pointer_cast<VZLoginViewController>(presented->viewControllers().front()) : nullptr;
  }
  // Closes whatever a case left: the tip, an alert, a presented login screen.
  void clear() {
    lqtest::clock().advance(1);  // a presentation under way finishes first
    for (auto& alert : kit::Alert::presented()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
    // Three more seconds on the test clock let the dismissal and the tip run out, so the next row
    // reads its own tip and not this one.
    lqtest::clock().advance(3);
  }
  // Sets both the user id and the session, after which isLogin() is expected to hold. Cases call
  // it before a prompt so that a logout becomes visible.
  void signIn() {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId("7");
    gdm->setUserSession("session");
  }

  std::shared_ptr<VZBaseVC> screen;
};

// The first source that applies gives the tip. Decided codes keep their own text even against a
// server message, as -1001 and 1001 show. For 5001 the server's "店铺审核中" wins, an empty object or
// an unusable message gives the table's text, and a code without an entry, such as 6002, gets the
// general network text.
TEST_F(ErrorTable, FailuresShowTheDecidedCodesThenTheServerThenTheTableThenTheFallback) {
  enum Prompt { None, Login, Activation };
  struct Row {
    const char* name;
    // Absent means that no error object is passed at all. That differs from code 0, which is an
    // error and ends in the fallback text.
    std::optional<int64_t> code;
    // nullptr becomes a JSON null, meaning nothing was stored, while json::object() is a
    // dictionary without entries. Without an error the two part ways: null gives the offline tip,
    // a dictionary without a message gives no tip.
    json response;
    std::string tip;
    Prompt prompt = None;
  } rows[] = {
      {"time-out beats the server's message", -1001, {{"message", "服务器的话"}}, "网络请求超时,请检查您的网络"},
      {"host unreachable", -1004, nullptr, "系统繁忙,请稍侯再试!"},
      {"not logged in", 1000, {{"message", "x"}}, "您还没有登录!", Login},
      {"session expired beats the server's message",
       1001,
       {{"message", "服务器的话"}},
       "您还未登录,请您重新登录!",
       Login},
      {"1002", 1002, nullptr, "您还未登录,请您重新登录!", Login},
      {"activation: no tip", 1004, {{"message", "x"}}, "", Activation},
      {"bind phone: no tip", 1013, nullptr, "", Activation},
      {"server's message over the table", 5001, {{"message", "店铺审核中"}}, "店铺审核中"},
      {"table without a message", 5001, json::object(), "您已经申请认领过该店了,请您耐心等待审核!~"},
      {"blank message is absent", 5001, {{"message", "  "}}, "您已经申请认领过该店了,请您耐心等待审核!~"},
      {"placeholder message is absent", 5001, {{"message", "(null)"}}, "您已经申请认领过该店了,请您耐心等待审核!~"},
      {"number message is absent", 5001, {{"message", 42}}, "您已经申请认领过该店了,请您耐心等待审核!~"},
      {"7008", 7008, nullptr, "您购买的物品已过交易时间!~"},
      {"7009", 7009, nullptr, "订单正在付款确认中!~"},
      {"500 from the table", 500, nullptr, "系统繁忙,请稍侯再试!"},
      {"code 0 falls back", 0, nullptr, "当前网络信号不好,请检查您的网络连接!~"},
      {"6002 falls back", 6002, nullptr, "当前网络信号不好,请检查您的网络连接!~"},
      {"7011 falls back", 7011, nullptr, "当前网络信号不好,请检查您的网络连接!~"},
      {"no error, the server's message", std::nullopt, {{"message", "请稍后"}}, "请稍后"},
      {"no error, a dictionary without a message", std::nullopt, {{"code", "0"}}, ""},
      {"no error and nothing stored: offline", std::nullopt, nullptr, "您当前没有网络,请检查您的网络"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<kit::Error> error;
    if (row.code) error = kit::Error{"mapi/x", *row.code};
    // Put up first so that the check after the call shows it was taken down; with no loading view
    // the expectation would hold for nothing.
    showLoadingView(*screen);
    screen->showNetWrokError(error, row.response);
    EXPECT_FALSE(isLoadingViewExists(*screen)) << "the loading view always goes first";
    EXPECT_EQ(tipText(), row.tip);
    // Both sides are booleans, so a login screen in a row that expects none fails just like a
    // missing one.
    EXPECT_EQ(presentedLogin() != nullptr, row.prompt == Login);
    auto alert = kit::Alert::top();
    // The null test comes first because most rows raise no alert and have no title to read.
    EXPECT_EQ(alert != nullptr && alert->title() == "您的账号还没有激活", row.prompt == Activation);
    clear();
  }
}

// The code comes as text and without a response, so no server message can take part. An unknown
// code such as "12345" and a missing one end in the same fallback.
TEST_F(ErrorTable, TableByCodeTextAndItsFallback) {
  struct Row {
    std::optional<std::string> code;
    std::string tip;
  } rows[] = {
      {"-1004", "系统繁忙,请稍侯再试!"},
      {"500", "系统繁忙,请稍侯再试!"},
      {"3001", "收藏已经存在了,换一个名称试试吧!~"},
      {"7008", "您购买的物品已过交易时间!~"},
      {"600", "您的版本不是最新，请更新版本"},
      {"12345", "当前网络信号不好,请检查您的网络连接!~"},
      {std::nullopt, "当前网络信号不好,请检查您的网络连接!~"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code.value_or("nothing"));
    screen->didNetworkError(row.code);
    EXPECT_EQ(tipText(), row.tip);
    clear();
  }
}

TEST_F(ErrorTable, ActivationPromptLaterLeavesTheScreenAndBindOpensActivation) {
  screen->showNetWrokError(kit::Error{"mapi/x", 1004}, nullptr);
  auto alert = kit::Alert::top();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message(), "进行此操作时，请先激活您的账号哦~");
  ASSERT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "稍侯再说");
  // Button 0 declines, and afterwards neither the navigation controller nor the root may present
  // anything.
  alert->clickButtonAtIndex(0);
  settle();
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  EXPECT_EQ(root->presentedViewController(), nullptr);

  // Raises the prompt directly, without an error; its message differs from the first one by the
  // closing "!~". Button 1 accepts and must open the activation screen inside a navigation
  // controller on the root.
  screen->showBindPhone();
  alert = kit::Alert::top();
  EXPECT_EQ(alert->message(), "进行此操作时，请先激活您的账号哦!~");
  alert->clickButtonAtIndex(1);
  settle();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
  ASSERT_NE(presented, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<VZActViewController>(presented->viewControllers().front()), nullptr);
}

// Codes 1 and 17 ask for the location permission, 0 and 2 report no network, while 18 and a
// missing error show nothing.
TEST_F(ErrorTable, LocationFailures) {
  struct Row {
    std::optional<int64_t> code;
    std::string tip;
  } rows[] = {{1, "定位失败,请在设置-隐私-定位服务中打开甲漆坊"},
              {17, "定位失败,请在设置-隐私-定位服务中打开甲漆坊"},
              {0, "您当前没有网络,请检查您的网络"},
              {2, "您当前没有网络,请检查您的网络"},
              {18, ""},
              {std::nullopt, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code.value_or(-99));
    std::optional<kit::Error> error;
    if (row.code) error = kit::Error{"kCLErrorDomain", *row.code};
    screen->showLocationError(error);
    EXPECT_EQ(tipText(), row.tip);
    clear();
  }
}

// The user is signed in again before each prompt of a burst. The first one must log out and open
// the login screen, the rest must change nothing. The first prompt also settles the announcement
// and the tab flag: the mixed burst opens with 1000, so it announces nothing and isChangeTab()
// stays false although a tab prompt closes it.
TEST_F(ErrorTable, EveryLoginPromptGoesThroughTheOneGuard) {
  using Prompt = std::function<void()>;
  const Prompt login = [this] { screen->showLoginVC(); };
  const Prompt fromTab = [this] { screen->showLoginVC(true); };
  // The code is captured by value because the returned prompt runs after this call has ended.
  auto answer = [this](int64_t code) -> Prompt {
    return [this, code] { screen->showNetWrokError(kit::Error{"mapi/x", code}, nullptr); };
  };
  auto table = [this](std::string code) -> Prompt {
    return [this, code] { screen->didNetworkError(std::optional<std::string>(code)); };
  };
  struct Row {
    const char* name;
    std::vector<Prompt> prompts;
    int announced;  // logout notifications: only the first prompt's kind decides
    bool changeTab;
  } rows[] = {
      {"showLoginVC", {login, login, login}, 1, false},
      {"showLoginVC: from a tab change", {fromTab, fromTab, fromTab}, 0, true},
      {"1000 answers", {answer(1000), answer(1000), answer(1000)}, 0, false},
      {"1002 answers", {answer(1002), answer(1002), answer(1002)}, 1, false},
      {"1001 by the table", {table("1001"), table("1001"), table("1001")}, 0, false},
      {"a mixed burst", {answer(1000), answer(1001), table("1002"), login, fromTab}, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A flag left up by the row before would make the first prompt count as a repeat. clear()
    // lowers it by closing the login screen.
    ASSERT_FALSE(GlobalDataModel::sharedInstance()->isShowingLogin());
    lqtest::NotificationCounter logouts("UserLogOutSuccessNotificationName");
    signIn();
    row.prompts.front()();
    EXPECT_FALSE(GlobalDataModel::sharedInstance()->isLogin()) << "the first prompt logs out";
    for (size_t i = 1; i < row.prompts.size(); ++i) {
      // Without a new sign-in a second logout would go unseen, since the user would already be
      // logged out.
      signIn();
      row.prompts[i]();
      EXPECT_TRUE(GlobalDataModel::sharedInstance()->isLogin()) << "prompt " << i << " logs nobody out again";
    }
    settle();
    auto shown = presentedLogin();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->isChangeTab(), row.changeTab);
    // A second login screen could sit on top of the first, so the presented controller must itself
    // present nothing.
    EXPECT_EQ(root->presentedViewController()->presentedViewController(), nullptr) << "one login screen";
    EXPECT_EQ(logouts.count, row.announced);
    clear();
  }
}

TEST_F(ErrorTable, ABurstOfExpiredSessionsLogsOutOnceAndShowsOneLoginScreen) {
  lqtest::LoopbackService service;
  lqtest::useEnvironment(lqtest::loopbackBases(service));
  service.onJson("mapi/check_new_msg", R"({"code":"1001","message":"会话过期"})");
  signIn();
  lqtest::NotificationCounter logouts("UserLogOutSuccessNotificationName");

  // Sends the requests and waits until the failure count matches. It returns void because
  // ASSERT_TRUE needs that; a failed wait leaves only this lambda, not the test.
  auto fail = [this](int requests) {
    int failures = 0;
    // Holds the services until their answers are in, as nothing else in this function owns them.
    std::vector<std::shared_ptr<VZUserService>> services;
    for (int i = 0; i < requests; ++i) {
      auto s = kit::make<VZUserService>();
      s->init();
      s->sendCheckNewMessage(
          {{"user_id", "7"}}, [](const std::string&, const json&) {},
          [this, &failures](const std::optional<kit::Error>& error, const json& response) {
            ++failures;
            screen->showNetWrokError(error, response);
          });
      services.push_back(s);
    }
    ASSERT_TRUE(lqtest::runUntil([&] { return failures == requests; }));
  };

  fail(3);
  EXPECT_EQ(logouts.count, 1);
  EXPECT_FALSE(GlobalDataModel::sharedInstance()->isLogin());
  // The decided text for 1001 wins over the "会话过期" that the service sent.
  EXPECT_EQ(tipText(), "您还未登录,请您重新登录!");
  auto login = presentedLogin();
  ASSERT_NE(login, nullptr);
  EXPECT_FALSE(login->isChangeTab());
  settle();
  EXPECT_EQ(root->presentedViewController()->presentedViewController(), nullptr) << "one login screen";

  root->dismissViewControllerAnimated(false);
  settle();
  EXPECT_FALSE(GlobalDataModel::sharedInstance()->isShowingLogin()) << "cleared as the login screen disappears";
  signIn();
  fail(1);
  // The counter spans both bursts: one logout for the first three failures and one for the single
  // failure after the login screen was closed.
  EXPECT_EQ(logouts.count, 2);
  EXPECT_NE(presentedLogin(), nullptr) << "the next expired session prompts again";
}

}  // namespace
