#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "kit/stores/Settings.h"
#include "service/GlobalDataModel.h"
#include "share/VZSnsModel.h"
#include "support/ServiceFixture.h"
#include "tencent/TencentOAuth.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using nlohmann::json;

// Records what the social model reports.
struct Receiver : VZResultDelegate {
  std::vector<std::pair<int64_t, json>> successes, failures;
  std::vector<json> profiles;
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

class SnsSignIn : public svc::ServiceTest {
 protected:
  void SetUp() override {
    svc::ServiceTest::SetUp();
    kit::Settings::shared().setForTests("wechat_api_host", service.baseUrl() + "wx/");
    model = VZSnsModel::shareInstance();
    model->setDelegate(receiver);
    service.on("wx/sns/oauth2/access_token",
               {200, R"({"access_token": "at", "openid": "oid", "refresh_token": "rt"})", "text/plain"});
    service.on("wx/sns/oauth2/refresh_token", {200, R"({"access_token": "at2"})", "text/plain"});
    service.on("wx/sns/userinfo", {200, R"({"openid": "oid", "nickname": "n"})", "text/plain"});
  }
  // Answers the last WeChat authorization request with the code (and its state unless given).
  void authorize(const std::string& code, std::optional<std::string> state = std::nullopt, int errCode = WXSuccess) {
    auto sent = std::dynamic_pointer_cast<SendAuthReq>(WXApi::sentRequestsForTests().back());
    auto response = std::make_shared<SendAuthResp>();
    response->code = code;
    response->state = state.value_or(sent->state);
    response->errCode = errCode;
    WXApi::setHandlesURLsForTests(true, response);
    WXApi::handleOpenURL("wx://oauth", model);
  }
  size_t authorizations() const { return WXApi::sentRequestsForTests().size(); }

  std::shared_ptr<VZSnsModel> model;
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

TEST_F(SnsSignIn, AValidWeChatTokenLeadsToTheProfileWhateverTheErrcodesKind) {
  for (const char* check : {R"({"errcode": 0})", R"({"errcode": "0"})"}) {
    SCOPED_TRACE(check);
    service.on("wx/sns/auth", {200, check, "text/plain"});
    const size_t before = receiver->profiles.size();
    model->onWXLogin();
    authorize("code-1");
    ASSERT_TRUE(lqtest::runUntil([&] { return receiver->profiles.size() > before; }, 10));
    EXPECT_EQ(receiver->profiles.back().value("nickname", ""), "n");
  }
  EXPECT_EQ(service.requestCount("/wx/sns/oauth2/refresh_token"), 0u);
}

TEST_F(SnsSignIn, AnInvalidTokenIsRefreshedUnderRefreshTokenAndTheAuthorizationStartsAgain) {
  service.on("wx/sns/auth", {200, R"({"errcode": 40001})", "text/plain"});
  model->onWXLogin();
  authorize("code-1");
  ASSERT_TRUE(lqtest::runUntil([&] { return authorizations() == 2; }, 10));
  auto requests = service.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().path, "/wx/sns/oauth2/refresh_token");
  auto query = requests.back().query;
  EXPECT_EQ(query.find("refresh_token")->second, "rt");
  EXPECT_TRUE(receiver->profiles.empty());
}

TEST_F(SnsSignIn, RefusalsAndStateMismatchesFailAndShortCodesEndQuietly) {
  model->onWXLogin();
  authorize("code", std::nullopt, WXErrCodeUserCancel);
  model->onWXLogin();
  authorize("code", std::string("forged"));
  ASSERT_EQ(receiver->failures.size(), 2u);
  EXPECT_EQ(receiver->failures[0].first, 64);
  model->onWXLogin();
  authorize("c");
  EXPECT_EQ(service.requestCount(), 0u);
  EXPECT_EQ(receiver->failures.size(), 2u);
}

TEST_F(SnsSignIn, QQAndWeiboDeliverTheFourKeyRecord) {
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::LoggedIn, "open-1");
  TencentOAuth::setUserInfoForTests(R"({"nickname": "q", "gender": "男", "figureurl_qq_2": "http://q/2"})");
  model->initSnsEngineWithSupportSite(8, true);
  ASSERT_TRUE(lqtest::runUntil([&] { return !receiver->successes.empty(); }, 5));
  EXPECT_EQ(receiver->successes[0].first, 8);
  EXPECT_EQ(receiver->successes[0].second,
            (json{{"name", "q"}, {"gender", "男"}, {"header", "http://q/2"}, {"uid", "open-1"}}));

  WBHttpRequest::setResultForTests(R"({"name": "w", "gender": "f", "profile_image_url": "http://w/1"})");
  model->initSnsEngineWithSupportSite(2, true);
  auto response = std::make_shared<WBAuthorizeResponse>();
  response->userID = "wb-1";
  response->accessToken = "tok";
  WeiboSDK::setHandlesURLsForTests(true, response);
  WeiboSDK::handleOpenURL("wb://x", model);
  ASSERT_TRUE(lqtest::runUntil([&] { return receiver->successes.size() == 2; }, 5));
  EXPECT_EQ(receiver->successes[1].second,
            (json{{"name", "w"}, {"gender", "f"}, {"header", "http://w/1"}, {"uid", "wb-1"}}));
  EXPECT_EQ(gdm().weiboToken(), "tok");
}

TEST_F(SnsSignIn, AFailedQQAuthorizationIsReportedAndACancelledOneIsNot) {
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Cancelled);
  model->initSnsEngineWithSupportSite(8, true);
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(receiver->failures.empty());
  TencentOAuth::setAuthorizationForTests(TencentOAuth::Authorization::Failed);
  model->openAuthPage(8);
  kit::RunLoop::main().runPending();
  ASSERT_EQ(receiver->failures.size(), 1u);
  EXPECT_EQ(receiver->failures[0].first, 8);
}

}  // namespace
