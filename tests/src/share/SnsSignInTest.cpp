/*
 * Drives VZSnsModel through sign-ins, account bindings and log-outs at WeChat, QQ and Weibo and
 * checks what its delegate hears. WeChat goes in steps: an authorization request, a code exchanged
 * for a token, a check of that token, then the profile, with the HTTP steps answered by the local
 * service. QQ and Weibo take their answers from values a test puts into the SDK classes before it
 * starts the model. The model and the session data are shared instances, so a test sets the state
 * it depends on first. Results are reported by site number: 2 for Weibo, 8 for QQ and 64 for
 * WeChat.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "common/SDKCallLog.h"
#include "kit/stores/Settings.h"
#include "service/session/CHKeychain.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsData.h"
#include "share/VZSnsModel.h"
#include "support/ServiceFixture.h"
#include "tencent/TencentOAuth.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using nlohmann::json;

// Records what the social model reports.
struct Receiver : VZResultDelegate {
  // Each entry pairs the site number with the reported object. Entries pile up over a test, so
  // later steps look at the size or at a fixed index.
  std::vector<std::pair<int64_t, json>> successes, failures;
  std::vector<json> profiles;
  // Cancels and log-outs share one list in order of arrival, as texts such as "cancel 8", so one
  // comparison also proves that nothing else was reported.
  std::vector<std::string> others;
  bool onCancel(int64_t site) override {
    others.push_back("cancel " + std::to_string(site));
    return true;
  }
  bool onLoginOut(int64_t site) override {
    others.push_back("loginOut " + std::to_string(site));
    return true;
  }
  bool onLoginInSuccess(int64_t site, const json& record) override {
    successes.emplace_back(site, record);
    return true;
  }
  bool onLoginInFailed(int64_t site, const json& object) override {
    failures.emplace_back(site, object);
    return true;
  }
  bool onGetUserInfo(const json& info) override {
    profiles.push_back(info);
    return true;
  }
};

// Points the model at the local service and answers the token exchange, the refresh and the
// profile. The token check at wx/sns/auth gets no answer here, because it decides the path taken;
// a test that reaches it sets its own.
class SnsSignIn : public svc::ServiceTest {
 protected:
  void SetUp() override {
    svc::ServiceTest::SetUp();
    kit::Settings::shared().setForTests("wechat_api_host", service.baseUrl() + "wx/");
    // The model is shared between tests, so each test puts its own fresh receiver in place of the
    // one before.
    model = VZSnsModel::shareInstance();
    model->setDelegate(receiver);
    service.on("wx/sns/oauth2/access_token",
               {200, R"({"access_token": "at", "openid": "oid", "refresh_token": "rt"})", "text/plain"});
    // The refreshed token differs from the first one, "at", so a later request shows which of the
    // two it carries.
    service.on("wx/sns/oauth2/refresh_token", {200, R"({"access_token": "at2"})", "text/plain"});
    service.on("wx/sns/userinfo", {200, R"({"openid": "oid", "nickname": "n"})", "text/plain"});
  }
  // Answers the last WeChat authorization request with the code (and its state unless given).
  void authorize(const std::string& code, std::optional<std::string> state = std::nullopt, int errCode = WXSuccess) {
    // The model must have sent an authorization request before this, since back() needs a
    // non-empty list. The request is read even when a state is given, because the argument of
    // value_or is evaluated in either case.
    auto sent = std::dynamic_pointer_cast<SendAuthReq>(WXApi::sentRequestsForTests().back());
    auto response = std::make_shared<SendAuthResp>();
    response->code = code;
    response->state = state.value_or(sent->state);
    response->errCode = errCode;
    // The response has to be in place before the URL is handled, as that call is what passes it on
    // to the model.
    WXApi::setHandlesURLsForTests(true, response);
    WXApi::handleOpenURL("wx://oauth", model);
  }
  // Counts all requests since the list began, whether a test or the model's own retry caused them.
  size_t authorizations() const { return WXApi::sentRequestsForTests().size(); }

  std::shared_ptr<VZSnsModel> model;
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

// A token passes its check when "errcode" is zero, be it the number 0 or the text "0".
TEST_F(SnsSignIn, AValidWeChatTokenLeadsToTheProfileWhateverTheErrcodesKind) {
  for (const char* check : {R"({"errcode": 0})", R"({"errcode": "0"})"}) {
    SCOPED_TRACE(check);
    service.on("wx/sns/auth", {200, check, "text/plain"});
    // The second pass still holds the first pass's profile, so the wait is for one more than
    // before; waiting for a non-empty list would end at once.
    const size_t before = receiver->profiles.size();
    model->onWXLogin();
    authorize("code-1");
    ASSERT_TRUE(lqtest::runUntil([&] { return receiver->profiles.size() > before; }, 10));
    EXPECT_EQ(receiver->profiles.back().value("nickname", ""), "n");
  }
  // Holds for both passes: a token that passes its check is used without a refresh.
  EXPECT_EQ(service.requestCount("/wx/sns/oauth2/refresh_token"), 0u);
}

// With a non-zero errcode the model refreshes the token and then sends the user to WeChat again
// instead of fetching the profile.
TEST_F(SnsSignIn, AnInvalidTokenIsRefreshedUnderRefreshTokenAndTheAuthorizationStartsAgain) {
  service.on("wx/sns/auth", {200, R"({"errcode": 40001})", "text/plain"});
  model->onWXLogin();
  authorize("code-1");
  // The test asks for one sign-in, so the second authorization comes from the model.
  ASSERT_TRUE(lqtest::runUntil([&] { return authorizations() == 2; }, 10));
  auto requests = service.requests();
  ASSERT_FALSE(requests.empty());
  // Being the last request, the refresh was followed by neither another check nor a profile
  // request.
  EXPECT_EQ(requests.back().path, "/wx/sns/oauth2/refresh_token");
  auto query = requests.back().query;
  // "rt" comes from the fixture's token answer; sending the access token "at" under this name
  // would fail here.
  EXPECT_EQ(query.find("refresh_token")->second, "rt");
  EXPECT_TRUE(receiver->profiles.empty());
}

// Each of the three attempts breaks one condition and leaves the others intact, so each failure
// has one cause: the error code, the state, then the length of the code.
TEST_F(SnsSignIn, RefusalsStateMismatchesAndShortCodesFail) {
  model->onWXLogin();
  authorize("code", std::nullopt, WXErrCodeUserCancel);
  model->onWXLogin();
  // The state must match the one in the request just sent, which ties an answer to its own
  // sign-in.
  authorize("code", std::string("forged"));
  // There is no wait here: these failures are reported before handleOpenURL returns.
  ASSERT_EQ(receiver->failures.size(), 2u);
  EXPECT_EQ(receiver->failures[0].first, 64);
  model->onWXLogin();
  authorize("c");
  // Covers all three attempts, none of which may reach the token exchange.
  EXPECT_EQ(service.requestCount(), 0u);
  EXPECT_EQ(receiver->failures.size(), 3u) << "a code too short to exchange is a failed sign-in";
}

TEST_F(SnsSignIn, QQAndWeiboDeliverTheFourKeyRecord) {
  // The QQ answers must be set before the engine starts, since the call below runs the whole
  // sign-in without further input.
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::LoggedIn, "open-1");
  TencentOAuth::setUserInfoForTests(R"({"nickname": "q", "gender": "男", "figureurl_qq_2": "http://q/2"})");
  model->initSnsEngineWithSupportSite(8, true);
  ASSERT_TRUE(lqtest::runUntil([&] { return !receiver->successes.empty(); }, 5));
  EXPECT_EQ(receiver->successes[0].first, 8);
  // "nickname" becomes "name" and "figureurl_qq_2" becomes "header", while "uid" is the id from
  // the authorization, as the profile holds none.
  EXPECT_EQ(receiver->successes[0].second,
            (json{{"name", "q"}, {"gender", "男"}, {"header", "http://q/2"}, {"uid", "open-1"}}));

  WBHttpRequest::setResultForTests(R"({"name": "w", "gender": "f", "profile_image_url": "http://w/1"})");
  model->initSnsEngineWithSupportSite(2, true);
  // At Weibo the user id and token arrive with the response, and the name, gender and picture come
  // from the HTTP result set above.
  auto response = std::make_shared<WBAuthorizeResponse>();
  response->userID = "wb-1";
  response->accessToken = "tok";
  WeiboSDK::setHandlesURLsForTests(true, response);
  WeiboSDK::handleOpenURL("wb://x", model);
  // The QQ record is still at index 0, so the Weibo one is the second.
  ASSERT_TRUE(lqtest::runUntil([&] { return receiver->successes.size() == 2; }, 5));
  EXPECT_EQ(receiver->successes[1].second,
            (json{{"name", "w"}, {"gender", "f"}, {"header", "http://w/1"}, {"uid", "wb-1"}}));
  EXPECT_EQ(gdm().weiboToken(), "tok");
}

// A cancel is the user's own choice and must not show up as a failure; a failed authorization
// must.
TEST_F(SnsSignIn, AFailedQQAuthorizationIsReportedAndACancelledOneIsNot) {
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Cancelled);
  model->initSnsEngineWithSupportSite(8, true);
  // Runs what is queued before looking, so that a failure posted to the run loop would be seen.
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(receiver->failures.empty());
  // The engine from the first attempt is still there, so opening the authorization page is enough
  // to try again.
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Failed);
  model->openAuthPage(8);
  kit::RunLoop::main().runPending();
  ASSERT_EQ(receiver->failures.size(), 1u);
  EXPECT_EQ(receiver->failures[0].first, 8);
}

// The first code leads to a failed check, one refresh and a second authorization. The second code
// leads to another failed check, which now ends the sign-in, so a token that keeps failing can't
// send the user round in a loop.
TEST_F(SnsSignIn, AWeChatSignInEndsAfterOneNewAuthorization) {
  // No "errcode" at all: a failed check, refreshed once; the second failure is reported.
  service.on("wx/sns/auth", {200, R"({"errmsg": "invalid"})", "text/plain"});
  model->onWXLogin();
  authorize("code-1");
  ASSERT_TRUE(lqtest::runUntil([&] { return authorizations() == 2; }, 10));
  authorize("code-2");
  ASSERT_TRUE(lqtest::runUntil([&] { return !receiver->failures.empty(); }, 10));
  EXPECT_EQ(receiver->failures[0].first, 64);
  EXPECT_EQ(authorizations(), 2u) << "no third trip to WeChat";
  // The refresh belongs to the first failed check; the second one is reported without it.
  EXPECT_EQ(service.requestCount("/wx/sns/oauth2/refresh_token"), 1u);
  // The token request carried the application's id and secret, the code and the grant.
  auto token = service.requestsTo("wx/sns/oauth2/access_token").back().query;
  // The last exchange is the one for the second authorization, so the first code is not used
  // again.
  EXPECT_EQ(token.find("code")->second, "code-2");
  EXPECT_EQ(token.find("grant_type")->second, "authorization_code");
  auto check = service.requestsTo("wx/sns/auth").back().query;
  EXPECT_EQ(check.find("access_token")->second, "at");
  EXPECT_EQ(check.find("openid")->second, "oid");

  // A sign-in the user starts again has its own retry.
  model->onWXLogin();
  authorize("code-3");
  // Two requests came from the first sign-in, the third from this onWXLogin and the fourth from
  // its retry.
  ASSERT_TRUE(lqtest::runUntil([&] { return authorizations() == 4; }, 10));

  // An error token answer ends the sign-in with a failure.
  service.on("wx/sns/oauth2/access_token", {200, R"({"errcode": 40029, "errmsg": "invalid code"})", "text/plain"});
  // Taken before the next sign-in so that the comparison at the end covers that sign-in alone.
  const size_t checks = service.requestCount("/wx/sns/auth");
  model->onWXLogin();
  // The fourth request is left unanswered; onWXLogin has sent a fifth, and that is the one
  // answered here.
  authorize("code-4");
  ASSERT_TRUE(lqtest::runUntil([&] { return receiver->failures.size() == 2; }, 10));
  EXPECT_EQ(receiver->failures.back().first, 64);
  // One exchange for each of the four codes, so the refused code is not tried twice.
  EXPECT_EQ(service.requestCount("/wx/sns/oauth2/access_token"), 4u);
  EXPECT_EQ(service.requestCount("/wx/sns/auth"), checks);
}

// The isOauthSina flag marks a QQ authorization as a binding. It has to be cleared when the
// binding ends, or the next sign-in would be taken for a binding and deliver no profile.
TEST_F(SnsSignIn, AQQBindingDoesNotStopALaterSignIn) {
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::LoggedIn, "open-1");
  TencentOAuth::setUserInfoForTests(R"({"nickname": "q", "gender": "男", "figureurl_qq_2": "http://q/2"})");
  // Set before the engine starts, because the outcome of the authorization is handled according to
  // this flag.
  model->setIsOauthSina(true);
  model->initSnsEngineWithSupportSite(8, true);
  kit::RunLoop::main().runPending();
  // The second pass gives a profile requested during the first one the chance to arrive, which
  // makes the empty list below meaningful.
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(gdm().isShareToQQ());
  EXPECT_TRUE(receiver->successes.empty()) << "a binding asks for no profile";
  EXPECT_FALSE(model->isOauthSina());

  // The same call as above, now without the flag, ends in a sign-in.
  model->initSnsEngineWithSupportSite(8, true);
  ASSERT_TRUE(lqtest::runUntil([&] { return !receiver->successes.empty(); }, 5));
  EXPECT_EQ(receiver->successes[0].first, 8);

  // A cancelled binding clears the flag too.
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Cancelled);
  model->setIsOauthSina(true);
  model->openAuthPage(8);
  kit::RunLoop::main().runPending();
  EXPECT_FALSE(model->isOauthSina());
  // This list covers the whole test, so the finished binding and the sign-in reported neither a
  // cancel nor a log-out.
  EXPECT_EQ(receiver->others, std::vector<std::string>{"cancel 8"});
}

// Being logged in is not enough: an answer without profile values, an error object and a text that
// is not JSON each give exactly one failure and no success.
TEST_F(SnsSignIn, ProfilesWithoutTheirValuesOrThatAreNoProfileFail) {
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::LoggedIn, "open-1");
  struct Case {
    const char* answer;
    size_t failures;
  };
  const std::vector<Case> cases = {{R"({"ret": 0})", 1}, {R"({"ret": 100, "msg": "error"})", 1}, {"<html>", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Failures are counted per case. The successes are not cleared, as they must stay empty
    // through all cases.
    receiver->failures.clear();
    TencentOAuth::setUserInfoForTests(c.answer);
    model->initSnsEngineWithSupportSite(8, true);
    kit::RunLoop::main().runPending();
    kit::RunLoop::main().runPending();
    EXPECT_TRUE(receiver->successes.empty());
    ASSERT_EQ(receiver->failures.size(), c.failures);
    if (c.failures) {
      EXPECT_EQ(receiver->failures[0].first, 8);
    }
  }
  WBHttpRequest::setResultForTests(R"({"error": "expired_token", "error_code": 21327})");
  auto response = std::make_shared<WBAuthorizeResponse>();
  response->userID = "wb-1";
  response->accessToken = "tok";
  model->didReceiveWeiboResponse(*response);
  // The failure of the last QQ case is still in the list, so Weibo's is the second, at index 1.
  ASSERT_TRUE(lqtest::runUntil([&] { return receiver->failures.size() == 2; }, 5));
  EXPECT_EQ(receiver->failures[1].first, 2);
}

// For a signed-in user Weibo is a binding, which changes the token and the share flag but leaves
// the third-party id of the login alone.
TEST_F(SnsSignIn, AWeiboBindingKeepsTheLoginsSocialId) {
  auto session = GlobalDataModel::sharedInstance();
  session->setUserSession("s");
  session->setUserId("u1");
  session->setThirdUserId("qq-social-id");
  session->setIsShareToSina(true);
  session->setWeiboToken("old-token");
  WBHttpRequest::setResultForTests(R"({"name": "w", "gender": "f", "profile_image_url": "http://w/1"})");
  // Clears calls recorded earlier, so that the first Weibo call below is the one made by this
  // binding.
  SDKCallLog::shared().clear();
  model->initSnsEngineWithSupportSite(2, false);
  auto logout = SDKCallLog::shared().callsOf("WeiboSDK");
  ASSERT_FALSE(logout.empty());
  // A new binding first logs the old token out, under a tag that differs from the "Sina" used by
  // loginOut.
  EXPECT_EQ(logout[0].arguments, (std::vector<std::string>{"old-token", "sinaLoginOut"}));
  EXPECT_FALSE(session->weiboToken());
  EXPECT_FALSE(session->isShareToSina());
  EXPECT_EQ(session->thirdUserId(), "qq-social-id");

  // Nothing bound (a cancel at Weibo): the switch that asked is told.
  model->didReceiveWeiboResponse(WBAuthorizeResponse{});
  EXPECT_EQ(receiver->others, std::vector<std::string>{"cancel 2"});

  auto response = std::make_shared<WBAuthorizeResponse>();
  response->userID = "wb-1";
  response->accessToken = "tok";
  model->didReceiveWeiboResponse(*response);
  // Nothing is reported that could be waited for, so a fixed number of passes gives the profile
  // time to arrive and be dropped.
  for (int i = 0; i < 3; ++i) kit::RunLoop::main().runPending();
  EXPECT_TRUE(session->isShareToSina());
  EXPECT_EQ(session->weiboToken(), "tok");
  EXPECT_EQ(session->thirdUserId(), "qq-social-id");
  EXPECT_TRUE(receiver->successes.empty()) << "a binding's profile is dropped";

  // Signed out, the Weibo id is the social id and the profile's "uid".
  session->loginOut();
  // The response is the same as before; the ended session alone turns it from a binding into a
  // sign-in.
  model->didReceiveWeiboResponse(*response);
  ASSERT_TRUE(lqtest::runUntil([&] { return !receiver->successes.empty(); }, 5));
  EXPECT_EQ(session->thirdUserId(), "wb-1");
  EXPECT_EQ(receiver->successes[0].second["uid"], "wb-1");
}

// Log-out differs by site: Weibo calls its SDK when there is a token, QQ answers later through the
// run loop, and sites 32 and 64 do nothing that is recorded.
TEST_F(SnsSignIn, SigningOutPerSite) {
  auto session = GlobalDataModel::sharedInstance();
  auto weiboLogouts = [] { return SDKCallLog::shared().callsOf("WeiboSDK").size(); };
  SDKCallLog::shared().clear();
  // Without a token there is nothing to log out, so no SDK call is made.
  session->setWeiboToken(std::nullopt);
  model->loginOut(2);
  EXPECT_EQ(weiboLogouts(), 0u);
  session->setWeiboToken("tok");
  model->loginOut(2);
  ASSERT_EQ(weiboLogouts(), 1u);
  EXPECT_EQ(SDKCallLog::shared().callsOf("WeiboSDK")[0].arguments, (std::vector<std::string>{"tok", "Sina"}));
  EXPECT_EQ(session->weiboToken(), "tok") << "the session stays as it is";

  // QQ: the stored session is restored into a new engine, then logged out and removed.
  CHKeychain::saveUserDataWithPropertyName("qq_zone_token_key", "qt");
  CHKeychain::saveUserDataWithPropertyName("qq_exp_time_key", 2000000000.0);
  CHKeychain::saveUserDataWithPropertyName("qq_uid_key", "qo");
  auto record = model->getSnsData(8);
  EXPECT_EQ(record->accessToken, "qt");
  EXPECT_EQ(record->thirdUid, "qo");
  // Starting the engine reads the three stored items back; the log-out below needs that engine.
  EXPECT_TRUE(model->initSnsEngineWithSupportSite(8));
  session->setIsShareToQQ(true);
  model->loginOut(8);
  // The engine is dropped at once, but the delegate hears of the log-out only when the run loop
  // delivers QQ's answer.
  EXPECT_FALSE(model->tencentOAuth());
  EXPECT_TRUE(receiver->others.empty()) << "QQ answers the log-out later";
  kit::RunLoop::main().runPending();
  EXPECT_EQ(receiver->others, std::vector<std::string>{"loginOut 8"});
  EXPECT_FALSE(session->isShareToQQ());
  for (const char* item : {"qq_zone_token_key", "qq_exp_time_key", "qq_uid_key"})
    EXPECT_FALSE(CHKeychain::loadPropertyDataWithPropertyName(item)) << item;

  const size_t calls = SDKCallLog::shared().names().size();
  model->loginOut(32);
  model->loginOut(64);
  kit::RunLoop::main().runPending();
  EXPECT_EQ(SDKCallLog::shared().names().size(), calls);
  // The single entry is QQ's from above.
  EXPECT_EQ(receiver->others.size(), 1u);
}

}  // namespace
