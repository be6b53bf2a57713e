// The WeChat authorization service: its four requests to the WeChat host.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/stores/Settings.h"
#include "service/users/VZWXLoginService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;

// Gives the four paths one and the same answer. Its body is JSON but its declared type is
// text/plain, so a row that reads "openid" from it shows that the body is parsed whatever type is
// declared.
class WeChatService : public svc::ServiceTest {
 protected:
  void SetUp() override {
    svc::ServiceTest::SetUp();
    // The base SetUp has to run first, because the address of the local service is read here. The
    // "wx/" prefix becomes part of the path the service sees, which is why the rows expect
    // "/wx/sns/...".
    kit::Settings::shared().setForTests("wechat_api_host", service.baseUrl() + "wx/");
    kit::Settings::shared().setForTests("wechat_app_id", "wx0123456789abcdef");
    kit::Settings::shared().setForTests("wechat_app_secret", "00112233445566778899aabbccddeeff");
    for (const char* path :
         {"wx/sns/oauth2/access_token", "wx/sns/oauth2/refresh_token", "wx/sns/auth", "wx/sns/userinfo"})
      service.on(path, {200, R"({"errcode": 0, "openid": "o"})", "text/plain"});
  }
};

TEST_F(WeChatService, FourRequestsReachTheWeChatHostAsPlainGets) {
  using Q = std::multimap<std::string, std::string>;
  using WxOp = void (VZWXLoginService::*)(const json&, VZBaseNetService::Success, VZBaseNetService::Failure);
  // The member pointer lets one loop drive all four requests. The query is a multimap compared as
  // a whole, so an extra, missing or repeated key fails the row.
  struct Row {
    const char* name;
    WxOp op;
    json parameters;
    const char* path;
    Q query;
  } rows[] = {
      {"token",
       &VZWXLoginService::getWXAccessToken,
       {{"code", "c&d"}},
       "/wx/sns/oauth2/access_token",
       Q{{"appid", "wx0123456789abcdef"},
         {"secret", "00112233445566778899aabbccddeeff"},
         {"code", "c&d"},
         {"grant_type", "authorization_code"}}},
      {"refresh",
       &VZWXLoginService::getWXRefreshAccessToken,
       {{"refresh_token", "r"}},
       "/wx/sns/oauth2/refresh_token",
       Q{{"appid", "wx0123456789abcdef"}, {"grant_type", "refresh_token"}, {"refresh_token", "r"}}},
      {"check",
       &VZWXLoginService::getCheckWXAccessToken,
       {{"access_token", "t"}, {"openid", "o"}},
       "/wx/sns/auth",
       Q{{"access_token", "t"}, {"openid", "o"}}},
      {"profile",
       &VZWXLoginService::getWXUserInfo,
       {{"access_token", "t"}, {"openid", "o"}},
       "/wx/sns/userinfo",
       Q{{"access_token", "t"}, {"openid", "o"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this the count of one below would include the requests of the rows before.
    service.clearRequests();
    auto wx = kit::make<VZWXLoginService>();
    wx->init();
    svc::Outcome outcome;
    ((*wx).*row.op)(row.parameters, onSuccess(outcome), onFailure(outcome));
    wait(outcome);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.response.value("openid", ""), "o") << "the text/plain answer is read as JSON";
    auto requests = service.requests();
    // An assertion that stops the test, since the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, row.path);
    // Sent raw, "c&d" would arrive as code=c plus a second key d, and the maps would differ.
    EXPECT_EQ(requests[0].query, row.query) << "the code's \"&\" is percent-encoded, so it stays one value";
    EXPECT_EQ(requests[0].header("signature"), "");
    EXPECT_EQ(requests[0].header("Cookie"), "");
    EXPECT_TRUE(requests[0].form.empty());
  }
}

// Every call lacks one key its request needs, and neither callback may run: the caller gets no
// failure either.
TEST_F(WeChatService, MissingKeysSendNothing) {
  auto wx = kit::make<VZWXLoginService>();
  wx->init();
  int calls = 0;
  auto success = [&](const std::string&, const json&) { ++calls; };
  auto failure = [&](const std::optional<kit::Error>&, const json&) { ++calls; };
  wx->getWXAccessToken(json::object(), success, failure);
  wx->getCheckWXAccessToken({{"access_token", "t"}}, success, failure);
  wx->getWXUserInfo({{"openid", "o"}}, success, failure);
  // The key is spelled "refreshToken", not "refresh_token", so it counts as missing.
  wx->getWXRefreshAccessToken({{"refreshToken", "r"}}, success, failure);
  EXPECT_FALSE(wx->isLoading());
  // Runs whatever was queued, so that a callback put off to the main loop would still be counted.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(service.requestCount(), 0u);
}

}  // namespace
