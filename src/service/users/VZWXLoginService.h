#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "service/VZBaseNetService.h"

// The server-to-server half of a WeChat login: exchanging the authorization code for a token,
// checking and refreshing the token and reading the profile, each a plain GET to WeChat's API
// host (a setting) without signature, cookie or common parameters. Values in the query are
// percent-encoded. A missing required key sends nothing and calls neither block.
class VZWXLoginService : public VZBaseNetService {
 public:
  // "sns/oauth2/access_token": needs "code".
  void getWXAccessToken(const nlohmann::json& parameters, Success success, Failure failure);
  // "sns/oauth2/refresh_token": needs "refresh_token".
  void getWXRefreshAccessToken(const nlohmann::json& parameters, Success success, Failure failure);
  // "sns/auth": needs "access_token" and "openid".
  void getCheckWXAccessToken(const nlohmann::json& parameters, Success success, Failure failure);
  // "sns/userinfo": needs "access_token" and "openid".
  void getWXUserInfo(const nlohmann::json& parameters, Success success, Failure failure);

  // Settings read: "wechat_api_host" (ending in "/"), "wechat_app_id", and "wechat_app_secret",
  // which lives only in the sandbox's settings or the environment.
  static std::string apiHost();
  static std::string appId();
  static std::string appSecret();

 private:
  void send(const std::string& path, const std::string& query, Success success, Failure failure);
};
