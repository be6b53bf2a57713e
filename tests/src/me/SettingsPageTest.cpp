/*
 * Drives the settings page on a navigation stack and checks its account row, logout, badge,
 * reminder switch, cache row and store lookup. A test opens the page through the fixture, taps
 * rows or buttons, then reads the outcome from cells, the session, alerts, tips and recorded
 * requests. The fixture's share model goes to the page in open(), so a test that wants a fresh
 * recorder has to replace it before that call. Effects that arrive later are awaited with
 * settle(), until() or waitFor() before they are checked.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ProfileFixture.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Switch.h"
#include "kit/lists/TableView.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "me/VZMeParts.h"
#include "me/VZSettingVC.h"
#include "share/VZSnsModel.h"
#include "support/NotificationCounter.h"
#include "ui/me/VZSettingTableViewCell.h"

namespace {

using namespace profiletest;

// The share model as the settings page uses it, recording each unbinding with what the session
// held at that moment.
struct RecordingSnsModel : VZSnsModel {
  std::vector<std::pair<int64_t, bool>> unbound;  // site, whether a user id was still stored
  // The session is read during the call itself, because its state afterwards would not tell
  // whether the user fields were cleared before or after the unbinding.
  void loginOut(int64_t site) override {
    unbound.emplace_back(site, GlobalDataModel::sharedInstance()->userId().has_value());
  }
};

class SettingsPage : public MePagesTest {
 protected:
  // The model is set before the push, so whatever the page does on appearing already meets the
  // recorder.
  std::shared_ptr<VZSettingVC> open() {
    auto page = kit::make<VZSettingVC>();
    page->initWithShowBackButton(true);
    page->setSnsModel(sns);
    push(page);
    return page;
  }
  // Section comes first here but row comes first in indexPathForRow, hence the swap. The result is
  // null if the row has no cell of this class.
  std::shared_ptr<VZSettingTableViewCell> cell(VZSettingVC& page, int64_t section, int64_t row) {
    return std::dynamic_pointer_cast<VZSettingTableViewCell>(
        page.settingTableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(row, section)));
  }
  void tapRow(VZSettingVC& page, int64_t section, int64_t row) {
    page.settingTableView()->tapRowForTests(kit::IndexPath::indexPathForRow(row, section));
    settle();
  }
  std::shared_ptr<RecordingSnsModel> sns = std::make_shared<RecordingSnsModel>();
};

TEST_F(SettingsPage, ShowsTheRowsAndTheLogoutButtonOnlyToASignedInUser) {
  auto signedOut = open();
  // The logout button is not merely hidden for a signed-out user: it does not exist.
  EXPECT_FALSE(signedOut->editBtn());
  EXPECT_EQ(cell(*signedOut, 0, 0)->nameLabel()->text(), "我的账号");
  EXPECT_EQ(cell(*signedOut, 1, 1)->nameLabel()->text(), "关于甲漆坊");
  // Signed out, the account row opens the login screen.
  tapRow(*signedOut, 0, 0);
  EXPECT_TRUE(root->presentedViewController());
  EXPECT_EQ(nav->topViewController(), signedOut);

  // The login screen has to go before the second half. A new page is opened after signing in,
  // since the first one was built without the button.
  root->dismissViewControllerAnimated(false);
  settle();
  signIn();
  auto signedIn = open();
  ASSERT_TRUE(signedIn->editBtn());
  EXPECT_EQ(signedIn->editBtn()->titleForState(kit::ControlStateNormal), "退出登录");
  tapRow(*signedIn, 0, 0);
  EXPECT_NE(nav->topViewController(), signedIn);
}

TEST_F(SettingsPage, LogsOutInItsFixedOrder) {
  // The stored site type and the unbinding calls it must cause: "2" and "8" are passed on as the
  // numbers 2 and 8, while "32" causes none.
  struct Case {
    std::string site;
    std::vector<int64_t> unbound;
  };
  for (const Case& c : {Case{"2", {2}}, Case{"8", {8}}, Case{"32", {}}}) {
    SCOPED_TRACE(c.site);
    // Without this, waitFor() and last() could be satisfied by the logout request of the previous
    // round.
    service.clearRequests();
    service.onJson("/mapi/logout", ok());
    signIn();
    session().setUserLoginName(std::string("13800000000"));
    session().setPassWord(std::string("secret"));
    session().setThirdSiteType(c.site);
    // Each round needs an empty recorder; with a shared one the second round would see 2 and 8
    // instead of 8 alone.
    sns = std::make_shared<RecordingSnsModel>();
    // A file that logging out must delete. Its directory is created first because an ofstream does
    // not create missing directories.
    const std::string orders = kit::fs::join(kit::Sandbox::documents(), "userOrderName");
    kit::fs::createDirectory(kit::Sandbox::documents());
    std::ofstream(orders) << "orders";
    auto page = open();

    // At the disconnection the session is still stored; the page is still on screen.
    bool sessionAtDisconnect = false, pageAtDisconnect = false;
    SDKCallLog::shared().setObserverForTests([&](const SDKCall& call) {
      if (call.name() != "RCIM.disconnect") return;
      EXPECT_EQ(call.arguments, std::vector<std::string>{"NO"});
      sessionAtDisconnect = session().userSession().has_value();
      pageAtDisconnect = nav->topViewController() == page;
    });
    // The vector's address serves as the observer's identity, which lets one removeObserver() call
    // drop all three registrations.
    std::vector<std::string> posted;
    for (const char* name :
         {"UserLogOutSuccessNotificationName", "UserNotificationCenterRemoveSuccessName", "CleanPost"})
      kit::NotificationCenter::defaultCenter().addObserver(
          &posted, name, [&posted](const kit::Notification& n) { posted.push_back(n.name); });

    tap(page->editBtn());
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "你确定要退出吗？");
    pressAlertButton("确定");
    // The observer refers to locals of this round, so it is removed before they go out of scope.
    SDKCallLog::shared().setObserverForTests(nullptr);
    kit::NotificationCenter::defaultCenter().removeObserver(&posted);

    std::vector<int64_t> sites;
    for (auto [site, stillSignedIn] : sns->unbound) {
      sites.push_back(site);
      EXPECT_FALSE(stillSignedIn) << "the user fields are cleared before the unbinding";
    }
    EXPECT_EQ(sites, c.unbound);
    EXPECT_FALSE(kit::fs::exists(orders));
    EXPECT_TRUE(sessionAtDisconnect);
    EXPECT_TRUE(pageAtDisconnect);
    EXPECT_FALSE(session().isLogin());
    EXPECT_FALSE(session().userName());
    EXPECT_FALSE(session().userLoginName());
    EXPECT_FALSE(session().passWord());
    // The comparison is exact: each notification once, in this order.
    EXPECT_EQ(posted, (std::vector<std::string>{"UserLogOutSuccessNotificationName",
                                                "UserNotificationCenterRemoveSuccessName", "CleanPost"}));
    settle();
    EXPECT_NE(nav->topViewController(), page);

    // The request carried the session it ended, and no push token was ever given.
    waitFor("/mapi/logout");
    const auto request = last("/mapi/logout");
    EXPECT_NE(request.header("Cookie").find("sessionid=s42"), std::string::npos);
    EXPECT_FALSE(request.hasField("device_token"));
    EXPECT_EQ(request.field("device_type"), "iOS");
    clearTip();
  }
}

// The same logout is answered twice: first after the page is gone, when no tip may appear, then
// while the page is still alive.
TEST_F(SettingsPage, TheLogoutTipShowsOnlyWhileThePageLives) {
  signIn();
  // The brackets and the space are dropped before sending, so "<ab cd>" arrives as "abcd".
  app->setDeviceToken("<ab cd>");
  service.hold("/mapi/logout");
  service.onJson("/mapi/logout", ok());
  {
    // The inner block ends the test's own reference to the page; otherwise the page would outlive
    // its pop and the late answer would still find it.
    auto page = open();
    tap(page->editBtn());
    pressAlertButton("确定");
    ASSERT_TRUE(service.waitForHeld("/mapi/logout", 1));
    EXPECT_EQ(last("/mapi/logout").field("device_token"), "abcd");
    // The page has popped itself; once its animation is over nothing holds it.
    settle();
  }
  service.releaseAll("/mapi/logout");
  settle();
  EXPECT_EQ(tipText(), "");

  // The first logout emptied the session, and the service still holds answers back, so both are
  // reset before the second half.
  signIn();
  service.unhold("/mapi/logout");
  auto page = open();
  tap(page->editBtn());
  pressAlertButton("确定");
  until([&] { return tipText() == "退出成功"; });
}

// Row 1 of section 0 carries the badge until it is tapped. The tap stores a mark in the session,
// and a newly built page reads it from there.
TEST_F(SettingsPage, TheNewBadgeGoesForGoodAndTheReminderRowFlipsTheSetting) {
  auto page = open();
  EXPECT_FALSE(cell(*page, 0, 1)->alterNumberLabel()->isHidden());
  auto plain = cell(*page, 0, 0);
  // The label is asked for only if the cell has one; no label and a hidden label both count as no
  // badge.
  EXPECT_TRUE(!plain->hasAlterNumberLabel() || plain->alterNumberLabel()->isHidden());
  tapRow(*page, 0, 1);
  EXPECT_EQ(session().helpMark4(), "3.9.7_4");
  nav->popToRootViewControllerAnimated(false);
  settle();
  auto again = open();
  auto badgeCell = cell(*again, 0, 1);
  EXPECT_TRUE(!badgeCell->hasAlterNumberLabel() || badgeCell->alterNumberLabel()->isHidden());

  const bool stored = session().isShowMessage();
  auto reminder = cell(*again, 0, 4);
  ASSERT_TRUE(reminder->hasSwitchBtn());
  EXPECT_EQ(reminder->switchBtn()->isOn(), stored);
  // The start value is not assumed. If true is stored, the three taps must give false, true,
  // false, in the session and on the switch alike.
  for (bool expected : {!stored, stored, !stored}) {
    tapRow(*again, 0, 4);
    EXPECT_EQ(session().isShowMessage(), expected);
    // The cell is fetched anew after each tap, since the table may have replaced it.
    EXPECT_EQ(cell(*again, 0, 4)->switchBtn()->isOn(), expected);
  }
}

TEST_F(SettingsPage, TheCacheRowShowsTheSizeAndClearingIt) {
  auto write = [](const std::string& name, size_t bytes) {
    const std::string folder = kit::fs::join(kit::Sandbox::caches(), "images");
    kit::fs::createDirectory(folder);
    std::ofstream(kit::fs::join(folder, name), std::ios::binary) << std::string(bytes, 'x');
  };
  {
    auto empty = open();
    EXPECT_EQ(cell(*empty, 1, 0)->contentLabel()->text(), "当前缓存大小0.0MB");
    tapRow(*empty, 1, 0);
    // Confirming with nothing cached reports a failure and leaves the measured text in place.
    pressAlertButton("确定");
    EXPECT_EQ(tipText(), "缓存删除失败");
    EXPECT_EQ(cell(*empty, 1, 0)->contentLabel()->text(), "当前缓存大小0.0MB");
    nav->popToRootViewControllerAnimated(false);
    clearTip();
  }
  // 1 MB and 0.5 MB are 1,572,864 bytes; divided by 1,048,576 that is the 1.5 shown.
  write("a", 1024 * 1024);
  write("b", 512 * 1024);
  auto page = open();
  EXPECT_EQ(cell(*page, 1, 0)->contentLabel()->text(), "当前缓存大小1.5MB");
  tapRow(*page, 1, 0);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "确定要清空缓存吗？");
  pressAlertButton("确定");
  EXPECT_EQ(tipText(), "缓存删除成功");
  // After clearing, the row has a fixed wording, "为0MB", which differs from the "0.0MB" a measured
  // empty cache gives.
  EXPECT_EQ(cell(*page, 1, 0)->contentLabel()->text(), "当前缓存大小为0MB");
  // The row keeps saying so while the page lives, whatever fills the cache meanwhile.
  write("c", 2 * 1024 * 1024);
  page->getAppcache();
  EXPECT_EQ(cell(*page, 1, 0)->contentLabel()->text(), "当前缓存大小为0MB");
}

TEST_F(SettingsPage, TheStoreLookupDecidesBetweenTheUpdateAlertAndTheLatestTipAndTheRatingOpensTheStore) {
  kit::Settings::shared().setForTests("store_lookup_url", service.baseUrl() + "lookup");
  // The space in the id shows the escaping: it becomes %20 in the opened address, and the lookup
  // query decodes back to "12 34".
  kit::Settings::shared().setForTests("app_store_id", "12 34");
  kit::Application::sharedApplication().setInstalledSchemesForTests({"itms-apps"});
  auto page = open();
  page->appraiseApp();
  ASSERT_FALSE(kit::Application::sharedApplication().openedURLsForTests().empty());
  EXPECT_EQ(kit::Application::sharedApplication().openedURLsForTests().back(),
            "itms-apps://store.example/app/id12%2034");

  // The installed build is the bundle's (2.3.1).
  service.onJson("/lookup", R"({"results":[{"version":"2.3.1"}]})");
  page->checkAppVersion();
  EXPECT_EQ(tipText(), "正在检查新版本");
  until([&] { return tipText() == "已经是最新版本"; });
  EXPECT_EQ(last("/lookup").method, "POST");
  EXPECT_EQ(last("/lookup").query.find("id")->second, "12 34");
  clearTip();

  service.onJson("/lookup", R"({"results":[{"version":"2.3.2"}]})");
  page->checkAppVersion();
  until([&] { return kit::Alert::top() != nullptr; });
  EXPECT_EQ(kit::Alert::top()->title(), "有新版本下载可以下载哦!~");
  // The rating above has already opened an address, so the count must grow by one rather than
  // equal one.
  const size_t opened = kit::Application::sharedApplication().openedURLsForTests().size();
  pressAlertButton("立即下载");
  EXPECT_EQ(kit::Application::sharedApplication().openedURLsForTests().size(), opened + 1);

  // No results, or an answer that is no JSON: nothing after the checking tip.
  clearTip();
  service.onJson("/lookup", R"({"results":[]})");
  page->checkAppVersion();
  // The two earlier lookups are still recorded, so this one is the third.
  waitFor("/lookup", 3);
  settle();
  EXPECT_FALSE(kit::Alert::top());
  setOffline();
  page->checkAppVersion();
  EXPECT_EQ(tipText(), "您当前没有连接网络,请检查您的网络");
}

}  // namespace
