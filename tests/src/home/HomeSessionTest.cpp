// What the Home tab does for the whole application: the store version check after the start
// advertisement, the silent login again on activation, the IM kit's user information and
// receive hook, and the cancel of the at-home request.
#include <gtest/gtest.h>

#include "HomeScreenFixture.h"
#include "common/SDKCallLog.h"
#include "home/VZStartAdObject.h"
#include "kit/controls/Alert.h"
#include "kit/core/Notification.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "rongcloud/RCIM.h"
#include "service/records/VZAdInfoItem.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "ui/routes/VZChatRoutes.h"

namespace {

using hometest::json;
using hometest::ok;

std::vector<std::vector<std::string>> callsOf(const std::string& sdk, const std::string& operation) {
  std::vector<std::vector<std::string>> out;
  for (const auto& call : SDKCallLog::shared().callsOf(sdk))
    if (call.operation == operation) out.push_back(call.arguments);
  return out;
}

class HomeSession : public hometest::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    auto& settings = kit::Settings::shared();
    settings.setForTests("store_lookup_url", service.baseUrl() + "lookup");
    settings.setForTests("store_app_page", "itms-apps://store.test/app/id");
    settings.setForTests("app_store_id", "99");
    settings.setForTests("customer_service_im_id", "kefu1");
    kit::Application::sharedApplication().setInstalledSchemesForTests({"itms-apps"});
  }
  static const std::vector<std::string>& opened() { return kit::Application::sharedApplication().openedURLsForTests(); }
  // Runs the version check against the store's answer `body`; when an alert is to come, waits for
  // it, since a loaded machine may handle the answer later than a settle.
  void checkVersion(const std::string& installed, const std::string& body, bool alerts) {
    kit::Bundle::ScopedInfoString version("CFBundleVersion", installed);
    service.onJson("lookup", body);
    const size_t before = service.requestCount("lookup");
    home->startCheckAppVersion();
    ASSERT_TRUE(waitFor("lookup", before + 1));
    if (alerts) handled([] { return kit::Alert::top() != nullptr; });
    settle();
  }
  static void press(const std::string& title) {
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert);
    for (long i = 0; i < alert->numberOfButtons(); ++i)
      if (alert->buttonTitleAtIndex(i) == title) return alert->clickButtonAtIndex(i);
    FAIL() << "no button " << title;
  }
  // The profile answer of "mapi/home".
  static std::string profile(const json& fields) { return ok(fields); }
  // Delivers a message to the receive hook, on the IM kit's own thread, and lets the main loop
  // count it.
  void receive(int type, const std::string& target) {
    RCMessage message;
    message.conversationType = type;
    message.targetId = target;
    const size_t before = RCIM::sharedRCIM()->deliveredCountForTests();
    RCIM::sharedRCIM()->receiveMessageForTests(message);
    EXPECT_TRUE(lqtest::runUntil([&] { return RCIM::sharedRCIM()->deliveredCountForTests() > before; }, 10));
    settle();
  }
  // Asks the user-information source; the answer, when one came.
  std::shared_ptr<RCUserInfo> ask(const std::string& id, double seconds = 5) {
    std::shared_ptr<RCUserInfo> answer;
    RCIM::sharedRCIM()->userInfoDataSource()->getUserInfoWithUserId(
        id, [&](std::shared_ptr<RCUserInfo> info) { answer = std::move(info); });
    lqtest::runUntil([&] { return answer != nullptr; }, seconds);
    return answer;
  }
  std::string imageBase() const { return service.baseUrl(); }
};

// ---- Version check ----

TEST_F(HomeSession, TheStoreVersionDecidesBetweenTheUpdateAlertsAndNone) {
  open();
  struct Case {
    const char* installed;
    const char* store;
    const char* title;  // "" for no alert
  };
  for (const Case& c : {Case{"3.2.1", "3.4", "小主，版本太低请升级"}, Case{"3.3", "3.4", "有新版本下载可以下载哦!~"},
                        Case{"3.10", "3.9", ""}, Case{"3.4", "3.4", ""}, Case{"2.9", "2.9", ""},
                        Case{"3.3", "3.3.1", "有新版本下载可以下载哦!~"}}) {
    SCOPED_TRACE(std::string(c.installed) + " / " + c.store);
    checkVersion(c.installed, json{{"results", {{{"version", c.store}}}}}.dump(), *c.title != 0);
    auto alert = kit::Alert::top();
    EXPECT_EQ(alert ? alert->title() : "", c.title);
    if (alert) alert->dismissWithClickedButtonIndex(-1, false);
  }
  const auto lookup = service.requestsTo("lookup").back();
  EXPECT_EQ(lookup.method, "GET");
  EXPECT_EQ(lookup.query.find("id")->second, "99");
}

TEST_F(HomeSession, TheForcedUpdateStaysOpenAfterOpeningTheStore) {
  open();
  checkVersion("3.2.1", R"({"results":[{"version":"3.4"}]})", true);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->numberOfButtons(), 1);
  EXPECT_TRUE(lqtest::showsReadably(*alert->window(), {"小主，版本太低请升级", "小主，快来升级吧！~", "小主要升级"}));
  const size_t before = opened().size();
  press("小主要升级");
  settle();
  ASSERT_EQ(opened().size(), before + 1);
  EXPECT_EQ(opened().back(), "itms-apps://store.test/app/id99");
  EXPECT_EQ(kit::Alert::top(), alert);
  EXPECT_TRUE(alert->isVisible());
  alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(HomeSession, TheNewVersionAlertClosesOnEitherButton) {
  open();
  checkVersion("3.3", R"({"results":[{"version":"3.4"}]})", true);
  ASSERT_TRUE(kit::Alert::top());
  EXPECT_TRUE(
      lqtest::showsReadably(*kit::Alert::top()->window(),
                            {"有新版本下载可以下载哦!~", "快去看看新版本有哪些功能吧!~", "稍候再说", "立即下载"}));
  const size_t before = opened().size();
  press("稍候再说");
  EXPECT_EQ(tipText(), "不更新新版本可能会错失新功能哦!~");
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_EQ(opened().size(), before);

  checkVersion("3.3", R"({"results":[{"version":"3.4"}]})", true);
  press("立即下载");
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_EQ(opened().size(), before + 1);
}

TEST_F(HomeSession, BadOrMissingStoreAnswersAreSilent) {
  open();
  for (const char* body : {R"({"results":[]})", R"({"resultCount":0})", "<html>", R"({"results":[{"name":"x"}]})"}) {
    SCOPED_TRACE(body);
    checkVersion("3.2.1", body, false);
    EXPECT_FALSE(kit::Alert::top());
    EXPECT_EQ(tipText(), "");
  }
  service.on("lookup", {500, "{}"});
  home->startCheckAppVersion();
  ASSERT_TRUE(waitFor("lookup", 5));
  settle();
  EXPECT_FALSE(kit::Alert::top());
}

TEST_F(HomeSession, TheAdvertisementEndAsksForACityOnlyWhenNoneIsStoredAndChecksTheVersion) {
  service.onJson("lookup", R"({"results":[]})");
  open();
  home->finishedAd();
  ASSERT_TRUE(waitFor("lookup", 1));
  EXPECT_FALSE(root->presentedViewController());

  session()->setUser_selected_city(std::nullopt);
  home->finishedAd();
  ASSERT_TRUE(waitFor("lookup", 2));
  settle();
  EXPECT_TRUE(root->presentedViewController());
}

TEST_F(HomeSession, AnAdvertisementTapReportsItsNameAndOpensItsPage) {
  open();
  auto ad = VZStartAdObject::defaultAdObject();
  auto item = kit::make<VZAdInfoItem>();
  item->ad_name = " ";
  item->url = "https://example.test/spring";
  ad->setAdInfoItem(item);
  home->clickStartAd();
  settle();
  EXPECT_EQ(top(), home);
  EXPECT_TRUE(callsOf("MobClick", "event").empty());

  item->ad_name = "spring";
  home->clickStartAd();
  settle();
  EXPECT_EQ(callsOf("MobClick", "event"), (std::vector<std::vector<std::string>>{{"start_ad", "start_ad=spring"}}));
  EXPECT_NE(top(), home);
}

// ---- Silent login on activation ----

TEST_F(HomeSession, ActivationSendsTheSocialLoginFirstThenThePasswordLoginOrNothing) {
  open();
  service.clearRequests();
  auto activate = [&] {
    kit::NotificationCenter::defaultCenter().post("AppBecomeActiveSuccessNotificationName");
    settle();
  };
  activate();
  EXPECT_EQ(service.requestCount("mapi/login") + service.requestCount("mapi/third_user_login"), 0u);

  session()->setUserLoginName(std::string("lily"));
  session()->setPassWord(std::string("secret1"));
  activate();
  ASSERT_TRUE(waitFor("mapi/login", 1));
  auto form = formOf("mapi/login");
  EXPECT_EQ(form["username"], "lily");
  EXPECT_EQ(form["password"], "secret1");

  session()->setThirdSiteType(std::string("wechat"));
  session()->setThirdUserId(std::string("wx-9"));
  session()->setWxToken(std::string("union-1"));
  activate();
  ASSERT_TRUE(waitFor("mapi/third_user_login", 1));
  form = formOf("mapi/third_user_login");
  EXPECT_EQ(form["third_key"], "wx-9");
  EXPECT_EQ(form["third_type"], "wechat");
  EXPECT_EQ(form["third_unionid"], "union-1");
  EXPECT_EQ(service.requestCount("mapi/login"), 1u);  // only the social login went out

  // Offline the login fails without reaching the service and without a word.
  setReachable(false);
  activate();
  EXPECT_EQ(service.requestCount("mapi/third_user_login"), 1u);
  EXPECT_EQ(tipText(), "");
  EXPECT_FALSE(kit::Alert::top());
  setReachable(true);
}

TEST_F(HomeSession, ASocialLoginAnswerStoresTheUserConnectsAndBindsThePushToken) {
  kit::Application::sharedApplication().setDeviceToken("device-1");
  open();
  session()->setThirdSiteType(std::string("qq"));
  session()->setThirdUserId(std::string("qq-5"));
  session()->setUser_moible_phone(std::string("13800000000"));
  service.onJson("mapi/third_user_login", ok({{"user_id", 77},
                                              {"user_name", "lily"},
                                              {"session_id", "s-77"},
                                              {"user_type", 1},
                                              {"my_mobile_phone", nullptr},
                                              {"token", "im-token-1"}}));
  service.onJson("mapi/home", profile({{"user_id", 77}, {"user_nick", "莉莉"}, {"user_type", 1}}));
  home->onAppBecomeActive();
  ASSERT_TRUE(waitFor("mapi/push_binding", 1));
  settle();
  EXPECT_EQ(session()->userId(), "77");
  EXPECT_EQ(session()->userName(), "lily");
  EXPECT_EQ(session()->userSession(), "s-77");
  EXPECT_EQ(session()->user_type(), "1");
  EXPECT_TRUE(session()->isShowMessage());
  EXPECT_EQ(session()->user_moible_phone(), "13800000000");  // a null number keeps the stored one
  EXPECT_EQ(session()->user_token(), "im-token-1");
  EXPECT_EQ(service.requestCount("mapi/get_user_token"), 0u);
  EXPECT_EQ(callsOf("RCIM", "connectWithToken"), (std::vector<std::vector<std::string>>{{"im-token-1"}}));
  EXPECT_EQ(callsOf("Crashlytics", "setUserName"), (std::vector<std::vector<std::string>>{{"77"}}));
  auto binding = formOf("mapi/push_binding");
  EXPECT_EQ(binding["user_id"], "77");
  EXPECT_EQ(binding["device_token"], "device-1");
  ASSERT_TRUE(waitFor("mapi/home", 1));
  EXPECT_EQ(formOf("mapi/home").count("host_id"), 0u);
  EXPECT_TRUE(lqtest::runUntil([&] { return session()->userNick() == "莉莉"; }, 5));
}

TEST_F(HomeSession, APasswordLoginAnswerWithoutTokenFetchesOneAndBindsNothing) {
  kit::Application::sharedApplication().setDeviceToken("device-1");
  open();
  session()->setUserLoginName(std::string("lily"));
  session()->setPassWord(std::string("secret1"));
  service.onJson("mapi/login", ok({{"user_id", "78"}, {"session_id", "s-78"}, {"my_mobile_phone", "13900000000"}}));
  service.onJson("mapi/get_user_token", ok({{"token", "im-token-2"}}));
  home->onAppBecomeActive();
  ASSERT_TRUE(waitFor("mapi/get_user_token", 1));
  ASSERT_TRUE(lqtest::runUntil([] { return !callsOf("RCIM", "connectWithToken").empty(); }, 5));
  EXPECT_EQ(callsOf("RCIM", "connectWithToken").back(), std::vector<std::string>{"im-token-2"});
  EXPECT_EQ(session()->user_moible_phone(), "13900000000");
  settle();
  EXPECT_EQ(service.requestCount("mapi/push_binding"), 0u);

  // An answer without a usable content changes nothing.
  service.onJson("mapi/login", ok(json::object()));
  session()->setUserId(std::string("78"));
  home->onAppBecomeActive();
  ASSERT_TRUE(waitFor("mapi/login", 2));
  settle();
  EXPECT_EQ(session()->userSession(), "s-78");
}

TEST_F(HomeSession, TheProfileCopyKeepsShopFieldsWithoutAShopName) {
  open();
  logIn();
  session()->setUser_store_name(std::string("旧店"));
  session()->setUser_store_id(std::string("5"));
  session()->setUserImage(std::string("old-img"));
  service.onJson("mapi/home", profile({{"user_id", 42},
                                       {"user_nick", "莉莉"},
                                       {"user_image", ""},
                                       {"user_type", 2},
                                       {"sex", 1},
                                       {"province", "浙江"},
                                       {"city", "杭州"},
                                       {"district", "西湖区"}}));
  home->getMeUserInfo();
  ASSERT_TRUE(lqtest::runUntil([&] { return session()->userNick() == "莉莉"; }, 5));
  EXPECT_EQ(session()->user_store_name(), "旧店");
  EXPECT_EQ(session()->user_store_id(), "5");
  EXPECT_EQ(session()->userImage(), "old-img");
  EXPECT_EQ(session()->user_type(), "2");
  EXPECT_EQ(session()->user_sex(), 1);
  EXPECT_EQ(session()->user_city(), "浙江 杭州 西湖区");

  service.onJson("mapi/home", profile({{"user_id", 42},
                                       {"user_nick", "莉莉"},
                                       {"user_image", "new-img"},
                                       {"user_store_name", "丽丽美甲"},
                                       {"user_store_id", "9"},
                                       {"user_store_latitude", "30.1"},
                                       {"user_store_longitude", "120.2"}}));
  home->getMeUserInfo();
  ASSERT_TRUE(lqtest::runUntil([&] { return session()->user_store_name() == "丽丽美甲"; }, 5));
  EXPECT_EQ(session()->user_store_id(), "9");
  EXPECT_EQ(session()->user_store_latitude(), "30.1");
  EXPECT_EQ(session()->user_store_longitude(), "120.2");
  EXPECT_EQ(session()->userImage(), "new-img");
}

// ---- The IM kit's user information ----

TEST_F(HomeSession, UserInformationAnswersUnderTheIdentityAsked) {
  open();
  logIn();
  session()->setUserNick(std::string("莉莉"));
  session()->setUserImage(std::string("me-img"));
  service.clearRequests();

  auto own = ask("s42");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->userId, "s42");
  EXPECT_EQ(own->name, "莉莉");
  EXPECT_EQ(own->portraitUri, imageBase() + "me-img_150_150");
  EXPECT_EQ(service.requestCount("mapi/home"), 0u);  // answered from the session

  service.onJson("mapi/home", profile({{"user_id", 12}, {"user_nick", "丽丽美甲"}, {"user_image", "shop-img"}}));
  struct Case {
    const char* asked;
    const char* host;
  };
  for (const Case& c : {Case{"s345", "345"}, Case{"b12", "12"}}) {
    SCOPED_TRACE(c.asked);
    const size_t before = service.requestCount("mapi/home");
    auto answer = ask(c.asked);
    ASSERT_TRUE(answer);
    EXPECT_EQ(formOf("mapi/home", before)["host_id"], c.host);
    EXPECT_EQ(answer->userId, c.asked);
    EXPECT_EQ(answer->name, "丽丽美甲");
    EXPECT_EQ(answer->portraitUri, imageBase() + "shop-img_150_150");
  }

  // Without a nick the own profile is fetched; without a picture there is no portrait.
  session()->setUserNick(std::nullopt);
  service.onJson("mapi/home", profile({{"user_id", 42}, {"user_nick", "新昵称"}}));
  const size_t before = service.requestCount("mapi/home");
  auto fetched = ask("s42");
  ASSERT_TRUE(fetched);
  EXPECT_EQ(formOf("mapi/home", before)["host_id"], "42");
  EXPECT_EQ(fetched->name, "新昵称");
  EXPECT_EQ(fetched->portraitUri, "");

  EXPECT_FALSE(ask("", 0.3));
  EXPECT_FALSE(ask("b", 0.3));
  service.on("mapi/home", {500, "{}"});
  EXPECT_FALSE(ask("s9", 1));  // a failed fetch never answers
}

TEST_F(HomeSession, LookUpsInFlightKeepTheirOwnHostIds) {
  open();
  service.hold("mapi/home");
  std::map<std::string, std::string> names;
  for (const char* id : {"s1", "s2"})
    RCIM::sharedRCIM()->userInfoDataSource()->getUserInfoWithUserId(
        id, [&names, asked = std::string(id)](std::shared_ptr<RCUserInfo> info) { names[asked] = info->name; });
  ASSERT_TRUE(service.waitForHeld("mapi/home", 2));
  const auto held = service.requestsTo("mapi/home");
  ASSERT_EQ(held.size(), 2u);
  std::set<std::string> hosts{held[0].field("host_id"), held[1].field("host_id")};
  EXPECT_EQ(hosts, (std::set<std::string>{"1", "2"}));
  for (size_t i = 0; i < 2; ++i) {
    const std::string host = held[i].field("host_id");
    service.release("mapi/home", i,
                    lqtest::LoopbackService::Response{200, profile({{"user_id", host}, {"user_nick", "u" + host}})});
  }
  ASSERT_TRUE(lqtest::runUntil([&] { return names.size() == 2; }, 5));
  EXPECT_EQ(names["s1"], "u1");
  EXPECT_EQ(names["s2"], "u2");
}

// ---- Received messages ----

TEST_F(HomeSession, ReceivedMessagesAreCountedOnTheMainThread) {
  open();
  lqtest::NotificationCounter changed("UnReadMesCountChanged");
  receive(ConversationType_PRIVATE, "kefu1");
  EXPECT_EQ(session()->unReadMesCount(), 1);
  EXPECT_FALSE(home->messageCountLable()->isHidden());
  EXPECT_EQ(home->messageCountLable()->text(), "1");
  EXPECT_EQ(changed.count, 0);

  receive(ConversationType_PRIVATE, "b12");
  EXPECT_EQ(session()->unReadChatCount(), 1);
  EXPECT_EQ(changed.count, 1);
  receive(ConversationType_SYSTEM, "s7");
  EXPECT_EQ(session()->unReadChatCount(), 1);
  EXPECT_EQ(session()->unReadMesCount(), 1);

  // With a chat page on top the service's messages count as chat messages.
  nav->pushViewController(VZRoutes::chat(ConversationType_PRIVATE, "kefu1", "客服"), false);
  settle();
  receive(ConversationType_PRIVATE, "kefu1");
  EXPECT_EQ(session()->unReadMesCount(), 1);
  EXPECT_EQ(home->messageCountLable()->text(), "1");
  EXPECT_EQ(session()->unReadChatCount(), 2);
  EXPECT_EQ(changed.count, 2);
}

// ---- Cancel of the loading view ----

TEST_F(HomeSession, CancellingTheAtHomeRequestOpensNothing) {
  open();
  service.onJson("tapi/get_common_goods_list", ok(hometest::goodsPage(1, 2)));
  service.hold("tapi/get_common_goods_list");
  home->loadSubscribeListForLocals();
  ASSERT_TRUE(service.waitForHeld("tapi/get_common_goods_list", 1));
  EXPECT_NE(loadingText(), "");
  home->loadingViewCancle();
  EXPECT_TRUE(home->cancelToHome);
  EXPECT_EQ(loadingText(), "");
  service.releaseAll("tapi/get_common_goods_list");
  settle();
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(top(), home);
  EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
