// WeChat's open API as the development service stands in for it, read through the application's
// WeChat login service: the code WeChat's development sheet hands out gives a token of the
// development account, which checks, refreshes and reads the profile; anything else is refused
// with WeChat's error codes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "kit/stores/Settings.h"
#include "service/users/VZWXLoginService.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

class DevServiceWeChatSignIn : public DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Settings::shared().setForTests("wechat_api_host", server.baseUrl() + "wx/");
  }
  // One call of the login service; the answer, or "failed".
  template <typename Call>
  json ask(Call call, const json& parameters) {
    auto service = kit::make<VZWXLoginService>();
    service->init();
    std::optional<json> got;
    (service.get()->*call)(
        parameters, [&](const std::string&, const json& answer) { got = answer; },
        [&](const std::optional<kit::Error>&, const json&) { got = "failed"; });
    EXPECT_TRUE(lqtest::runUntil([&] { return got.has_value(); }, 10));
    return got.value_or(json());
  }
};

TEST_F(DevServiceWeChatSignIn, TheSheetsCodeSignsInTheDevelopmentAccount) {
  const json token = ask(&VZWXLoginService::getWXAccessToken, {{"code", "devcode3"}});
  ASSERT_TRUE(token.contains("access_token")) << token.dump();
  ASSERT_TRUE(token.contains("openid"));
  const json credentials = {{"access_token", token["access_token"]}, {"openid", token["openid"]}};
  EXPECT_EQ(ask(&VZWXLoginService::getCheckWXAccessToken, credentials)["errcode"], 0);
  const json profile = ask(&VZWXLoginService::getWXUserInfo, credentials);
  EXPECT_EQ(profile["openid"], token["openid"]);
  EXPECT_EQ(profile["nickname"], "开发环境微信用户");
  EXPECT_EQ(profile["unionid"], token["unionid"]);
  const json refreshed = ask(&VZWXLoginService::getWXRefreshAccessToken, {{"refresh_token", token["refresh_token"]}});
  EXPECT_EQ(refreshed["openid"], token["openid"]);
}

TEST_F(DevServiceWeChatSignIn, AnotherCodeOrTokenIsRefused) {
  EXPECT_EQ(ask(&VZWXLoginService::getWXAccessToken, {{"code", "0a1b2c"}})["errcode"], 40029);
  EXPECT_EQ(ask(&VZWXLoginService::getWXAccessToken, {{"code", "devcode"}})["errcode"], 40029);
  const json forged = {{"access_token", "devwx-token-1"}, {"openid", "someone"}};
  EXPECT_EQ(ask(&VZWXLoginService::getCheckWXAccessToken, forged)["errcode"], 40001);
  const json profile = ask(&VZWXLoginService::getWXUserInfo, forged);
  EXPECT_EQ(profile["errcode"], 40001);
  EXPECT_FALSE(profile.contains("openid")) << "no profile for a token it did not hand out";
  EXPECT_EQ(ask(&VZWXLoginService::getWXRefreshAccessToken, {{"refresh_token", "x"}})["errcode"], 40030);
}

}  // namespace
