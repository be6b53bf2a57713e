/*
 * Logs in through Weibo, QQ, WeChat and Facebook with scripted SDK results and checks what reaches
 * the service, the session and the profile page. The path is the same for the four sites: a tap
 * starts the SDK, the SDK yields a user profile, the page asks the service whether that user
 * exists, and then it sends the third-party login. The answer to the existence check decides the
 * end, since a known account posts the notifications and closes the page while a first login opens
 * the profile page instead. SDK results are static state, so each has to be set before the tap
 * that uses it. Where a test runs several logins, the rows have to undo or renew what the one
 * before left behind.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZLoginViewController.h"
#include "account/VZShortcutVC.h"
#include "common/SDKCallLog.h"
#include "facebook/FBSDKLoginKit.h"
#include "kit/core/Notification.h"
#include "kit/stores/Settings.h"
#include "lq/Convert.h"
#include "me/VZPersonialInfoController.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "tencent/TencentOAuth.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using accounttest::json;
using accounttest::loginAnswer;

const json kContent = {
    {"user_id", 7}, {"user_name", "nick7"}, {"session_id", "s-7"}, {"user_type", "0"}, {"token", "t"}};

class SocialLogin : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    AccountFixture::SetUp();
    // Set before the page is made, because the button row decides while it is built whether there
    // is a QQ button.
    QQApiInterface::setInstalledForTests(true);
    WXApi::setInstalledForTests(true);
    service.onJson("mapi/third_user_login", loginAnswer(kContent));
    page = kit::make<VZLoginViewController>();
    page->initWithShowBackButton(true);
    present(page);
  }
  // Takes json rather than a number because the service may send the code as a number or as text,
  // and both forms are tested.
  void answerCheck(const json& existCode) {
    service.onJson("mapi/check_third_user_is_exist", json{{"code", 1}, {"exist_code", existCode}}.dump());
  }
  // The profile page pushed on the login page, or null.
  std::shared_ptr<VZPersonialInfoController> profilePage() const {
    auto nav = page->navigationController();
    return nav ? std::dynamic_pointer_cast<VZPersonialInfoController>(nav->topViewController()) : nullptr;
  }
  // The profile is scripted first, since it is requested as soon as the authorization arrives. The
  // tap starts the login, and the response then comes in through handleOpenURL, as when the Weibo
  // app returns to this one.
  void loginWithWeibo(const json& profile) {
    WBHttpRequest::setResultForTests(profile.dump());
    tap(page->shortCut()->wbBtn());
    auto response = std::make_shared<WBAuthorizeResponse>();
    response->userID = "wb-uid";
    response->accessToken = "wb-token";
    WeiboSDK::setHandlesURLsForTests(true, response);
    WeiboSDK::handleOpenURL("wb://response", VZSnsModel::shareInstance());
  }
  // Authorizes WeChat with the scripted code and lets the model run its token steps.
  void loginWithWeChat(const json& profile) {
    // Points the model's WeChat calls at the test service, which answers the token, the check and
    // the profile steps below.
    kit::Settings::shared().setForTests("wechat_api_host", service.baseUrl() + "wx/");
    service.on("wx/sns/oauth2/access_token",
               {200, R"({"access_token": "at", "openid": "oid", "refresh_token": "rt"})", "text/plain"});
    service.on("wx/sns/auth", {200, R"({"errcode": 0})", "text/plain"});
    service.on("wx/sns/userinfo", {200, profile.dump(), "text/plain"});
    tap(page->shortCut()->wxBtn());
    auto sent = WXApi::sentRequestsForTests();
    // Fatal checks, because the lines below read the last request and copy a value from it.
    ASSERT_FALSE(sent.empty());
    auto auth = std::dynamic_pointer_cast<SendAuthReq>(sent.back());
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->scope, "snsapi_userinfo");
    auto response = std::make_shared<SendAuthResp>();
    response->code = "auth-code";
    // The response carries the state of the request just sent, as WeChat returns it.
    response->state = auth->state;
    WXApi::setHandlesURLsForTests(true, response);
    WXApi::handleOpenURL("wx://oauth", VZSnsModel::shareInstance());
  }

  std::shared_ptr<VZLoginViewController> page;
};

TEST_F(SocialLogin, WeiboAndQQCheckThenLogInWithTheSitesUserAndMapTheGender) {
  struct Row {
    const char* name;
    int64_t site;
    const char* gender;
    int expectedGender;
  } rows[] = {
      {"weibo male", 2, "m", 1},
      {"weibo female", 2, "f", 2},
      {"qq male", 8, "男", 1},
      {"qq other", 8, "女", 2},
  };
  // Any code but -1 means a known account, so each row ends as a plain login.
  answerCheck(0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    session().loginOut();
    // Requests add up over the rows, so each row waits for one more than it found.
    const size_t before = service.requestCount("/mapi/third_user_login");
    if (row.site == 2) {
      loginWithWeibo({{"name", "微博名"}, {"gender", row.gender}, {"profile_image_url", "http://h/1.png"}});
    } else {
      // QQ needs no returning address here: the scripted authorization and user info are delivered
      // after the tap.
      TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::LoggedIn, "qq-open");
      TencentOAuth::setUserInfoForTests(
          json{{"nickname", "QQ名"}, {"gender", row.gender}, {"figureurl_qq_2", "http://h/2.png"}}.dump());
      tap(page->shortCut()->qqBtn());
    }
    waitFor("/mapi/third_user_login", before + 1);
    const std::string uid = row.site == 2 ? "wb-uid" : "qq-open";
    const std::string type = row.site == 2 ? "2" : "8";
    auto check = last("/mapi/check_third_user_is_exist");
    EXPECT_EQ(check.field("third_key"), uid);
    EXPECT_EQ(check.field("third_type"), type);
    EXPECT_TRUE(check.hasField("device_token"));
    auto login = last("/mapi/third_user_login");
    EXPECT_EQ(login.field("third_key"), uid);
    EXPECT_EQ(login.field("third_type"), type);
    EXPECT_EQ(login.field("app_id"), "1");
    EXPECT_EQ(page->gender(), row.expectedGender);
    until([&] { return session().userSession() == "s-7"; });
    EXPECT_EQ(session().userNick(), "nick7") << "a social login keeps the name as the nick";
    EXPECT_EQ(session().thirdSiteType(), type);
    EXPECT_EQ(session().thirdUserId(),
              row.site == 2 ? std::optional<std::string>("wb-uid") : std::optional<std::string>("qq-open"));
    // A logged-in session would drop the next Weibo profile; each row starts signed out again.
  }
}

TEST_F(SocialLogin, ANonFirstLoginPostsBothNotificationsAndAFirstOnePostsNoneButOpensTheProfile) {
  struct Row {
    const char* name;
    json existCode;
    int successes;
    bool profile;
  } rows[] = {
      {"known account", 1, 1, false},
      {"missing exist_code", nullptr, 1, false},
      {"first, as number", -1, 0, true},
      {"first, as text", "-1", 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    session().loginOut();
    // Null stands for a row without the field, so that answer is written by hand with a different
    // key in its place.
    if (row.existCode.is_null()) {
      service.onJson("mapi/check_third_user_is_exist", R"({"code": 1, "other": 0})");
    } else {
      answerCheck(row.existCode);
    }
    // Made anew in each row, so the counts start from zero and hold only this row's notifications.
    lqtest::NotificationCounter success("UserLoginSuccessNotificationName");
    lqtest::NotificationCounter custom("UserLoginInCustomNotificationName");
    const size_t before = service.requestCount("/mapi/third_user_login");
    loginWithWeChat(
        {{"openid", "oid"}, {"nickname", "微信名"}, {"sex", 1}, {"unionid", "uni"}, {"headimgurl", "http://h/wx.png"}});
    waitFor("/mapi/third_user_login", before + 1);
    until([&] { return session().userSession() == "s-7"; });
    EXPECT_EQ(success.count, row.successes);
    EXPECT_EQ(custom.count, row.successes);
    auto profile = profilePage();
    EXPECT_EQ(profile != nullptr, row.profile);
    if (profile) {
      EXPECT_EQ(profile->type(), 0);
      EXPECT_EQ(profile->nickName(), "微信名");
      EXPECT_EQ(profile->urlString(), "http://h/wx.png");
      EXPECT_FALSE(profile->gender().has_value()) << "WeChat fills no gender";
      // Back to the login page, or the next row would find this row's profile page still on top.
      page->navigationController()->popToRootViewControllerAnimated(false);
    }
    auto check = last("/mapi/check_third_user_is_exist");
    EXPECT_EQ(check.field("third_unionid"), "uni");
    EXPECT_EQ(check.field("user_nick"), "微信名");
    EXPECT_EQ(check.field("sex"), "1");
    EXPECT_EQ(last("/mapi/third_user_login").field("third_unionid"), "uni");
    // The session's WeChat token is filled with the union id from the profile, not with the access
    // token.
    EXPECT_EQ(session().wxToken(), "uni");
    settle();
    // A first login leaves the page presented under the profile page.
    EXPECT_EQ(root->presentedViewController() == nullptr, !row.profile) << "a known account closes the page";
    // A known account has closed the page, so the next row needs a new one. After a first login
    // the old page is used again.
    if (!root->presentedViewController()) {
      page = kit::make<VZLoginViewController>();
      page->initWithShowBackButton(true);
      present(page);
    }
  }
}

TEST_F(SocialLogin, FacebookPostsLikeTheOtherSitesAndFillsNickAndGenderOnAFirstLogin) {
  FBSDKLoginManager::setOutcomeForTests(FBSDKLoginManager::Outcome::Token, "fb-1");
  FBSDKGraphRequest::setResultForTests(json{
      {"id", "fb-id"}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"gender", "female"}, {"link", "http://fb/a"}});
  answerCheck(-1);
  lqtest::NotificationCounter success("UserLoginSuccessNotificationName");
  tap(page->shortCut()->fbBtn());
  waitFor("/mapi/third_user_login");
  until([&] { return profilePage() != nullptr; });
  EXPECT_EQ(success.count, 0) << "a first Facebook login goes to the profile page instead";
  EXPECT_EQ(tipText(), "登录成功");
  auto profile = profilePage();
  // The last name comes first, with no blank between: "Lee" + "Ann".
  EXPECT_EQ(profile->nickName(), "LeeAnn");
  EXPECT_EQ(profile->gender(), 2);
  // Facebook's "link" goes where the other sites put the address of the picture.
  EXPECT_EQ(profile->urlString(), "http://fb/a");
  auto check = last("/mapi/check_third_user_is_exist");
  EXPECT_EQ(check.field("user_nick"), "LeeAnn");
  // The Facebook check leaves the device token out, while the one for Weibo and QQ sends it.
  EXPECT_FALSE(check.hasField("device_token"));
  EXPECT_EQ(session().userName(), "nick7") << "Facebook keeps the name as the user name";
  EXPECT_EQ(session().thirdSiteType(), "32");
  ASSERT_TRUE(FBSDKAccessToken::currentAccessToken());
  EXPECT_EQ(FBSDKAccessToken::currentAccessToken()->tokenString, "fb-1");

  // A second login: the token is there, no permissions are asked, and it posts once.
  page->navigationController()->popToRootViewControllerAnimated(false);
  // A code other than -1, so this second login counts as one to a known account.
  answerCheck(3);
  // Drops the calls of the first login, so that any entry left at the end comes from the second.
  SDKCallLog::shared().clear();
  tap(page->shortCut()->fbBtn());
  waitFor("/mapi/third_user_login", 2);
  until([&] { return success.count > 0; });
  // Runs what is still queued, so that a notification posted twice would show in the count.
  kit::RunLoop::main().runPending();
  // The counter has been there since before the first login, which added nothing, so the one post
  // belongs to the second.
  EXPECT_EQ(success.count, 1);
  EXPECT_TRUE(SDKCallLog::shared().callsOf("FBSDKLoginManager").empty());
}

TEST_F(SocialLogin, TheFacebookRecordJoinsTheNamesAndMapsOnlyMaleToOne) {
  struct Row {
    const char* name;
    json profile;
    const char* nick;
    // Only "male" gives 1. A missing gender and any other word both give 2.
    int gender;
  } rows[] = {
      {"first name only, male", {{"id", 1}, {"first_name", "Ann"}, {"gender", "male"}}, "Ann", 1},
      {"no names, no gender", {{"id", "2"}}, "", 2},
      {"other gender", {{"id", "3"}, {"last_name", "Lee"}, {"gender", "custom"}}, "Lee", 2},
  };
  // With a token already in place, a tap goes straight to the profile request and no login outcome
  // has to be scripted. The rows do not sign out in between: unlike Weibo, Facebook goes on while
  // a session is there.
  FBSDKAccessToken::setCurrentAccessToken(std::make_shared<FBSDKAccessToken>());
  answerCheck(-1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FBSDKGraphRequest::setResultForTests(row.profile);
    const size_t before = service.requestCount("/mapi/third_user_login");
    tap(page->shortCut()->fbBtn());
    waitFor("/mapi/third_user_login", before + 1);
    // The profile page of the row before was popped, so this waits for a new one.
    until([&] { return profilePage() != nullptr; });
    EXPECT_EQ(last("/mapi/check_third_user_is_exist").field("user_nick"), row.nick);
    // The id is a number in the first row and text in the others. It is compared in its text form,
    // in which it is sent.
    EXPECT_EQ(last("/mapi/third_user_login").field("third_key"), lq::convert::describe(row.profile["id"]));
    EXPECT_EQ(profilePage()->nickName(), row.nick);
    EXPECT_EQ(profilePage()->gender(), row.gender);
    page->navigationController()->popToRootViewControllerAnimated(false);
    clearTip();
  }
}

TEST_F(SocialLogin, CancelsFailuresAndMissingIdsShowTheSiteTipAndSendNothing) {
  struct Row {
    const char* name;
    std::function<void()> start;
    const char* tip;
  } rows[] = {
      {"facebook cancelled",
       [&] {
         FBSDKLoginManager::setOutcomeForTests(FBSDKLoginManager::Outcome::Cancelled);
         tap(page->shortCut()->fbBtn());
       },
       "Facebook 登录失败"},
      {"facebook failed",
       [&] {
         FBSDKLoginManager::setOutcomeForTests(FBSDKLoginManager::Outcome::Failed);
         tap(page->shortCut()->fbBtn());
       },
       "Facebook 登录失败"},
      {"facebook profile without id",
       [&] {
         FBSDKLoginManager::setOutcomeForTests(FBSDKLoginManager::Outcome::Token);
         FBSDKGraphRequest::setResultForTests(json{{"first_name", "A"}});
         tap(page->shortCut()->fbBtn());
       },
       "获取facebook用户信息失败"},
      {"facebook profile unreadable",
       [&] {
         // The row before has already got a token, so only the profile changes here. These rows
         // depend on their order.
         FBSDKGraphRequest::setResultForTests(std::nullopt);
         tap(page->shortCut()->fbBtn());
       },
       "获取用户信息失败"},
      {"qq failed",
       [&] {
         TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Failed);
         tap(page->shortCut()->qqBtn());
       },
       "获取QQ用户信息失败"},
      {"wechat profile without openid",
       [&] {
         // The token steps succeed, so the failure comes from the profile alone, which has no
         // openid.
         loginWithWeChat({{"nickname", "x"}});
       },
       "获取微信用户信息失败"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.start();
    until([&] { return tipText() == row.tip; });
    EXPECT_FALSE(loadingShown());
    // The first two rows expect the same tip, so one left standing would let the second pass
    // without its own.
    clearTip();
  }
  // Checked once for all rows: each stopped before asking the service about the user.
  EXPECT_EQ(service.requestCount("/mapi/check_third_user_is_exist"), 0u);
  EXPECT_EQ(service.requestCount("/mapi/third_user_login"), 0u);

  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Cancelled);
  tap(page->shortCut()->qqBtn());
  // There is no event to wait for when nothing should happen, so the queue is run twice to give a
  // late tip the chance to appear.
  kit::RunLoop::main().runPending();
  kit::RunLoop::main().runPending();
  EXPECT_EQ(tipText(), "") << "a cancelled QQ authorization shows nothing";
}

TEST_F(SocialLogin, ButtonsNeedTheNetworkAndQQItsApp) {
  setOffline();
  tap(page->shortCut()->wxBtn());
  EXPECT_EQ(tipText(), "您当前没有网络连接");
  EXPECT_TRUE(WXApi::sentRequestsForTests().empty());
  clearTip();
  // Online again, so that the next tip can only come from the missing QQ app.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  QQApiInterface::setInstalledForTests(false);
  // Calls the page's handler directly, since a button row built without QQ has no button to tap.
  page->onQQZoneLoginSelected();
  EXPECT_EQ(tipText(), "您还没有安装QQ,请尝试其它的登录方式继续登录!~");
}

TEST_F(SocialLogin, ThePageTakesTheSocialDelegateBackWhenItReappears) {
  auto other = std::make_shared<VZResultDelegate>();
  // The model has a single delegate, so another owner replaces the page and would get the results
  // of its logins.
  VZSnsModel::shareInstance()->setDelegate(other);
  page->viewWillAppear(false);
  // The cast gives the page as the delegate type, so both sides compare as pointers to the same
  // base.
  EXPECT_EQ(VZSnsModel::shareInstance()->delegate(), std::dynamic_pointer_cast<VZResultDelegate>(page));
}

}  // namespace
