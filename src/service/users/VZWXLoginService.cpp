/*
 * Builds the query for each WeChat login call and sends it as one complete URL. The public methods
 * first pull their required values from the caller's JSON and return early if one is missing. They
 * then join those values, with the app id and secret where the call needs them, into an encoded
 * query. All of them end in send, which stores the URL in the login dictionary and starts the
 * request.
 */
#include "service/users/VZWXLoginService.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/values/NSString+NSStringEx.h"
#include "kit/stores/Settings.h"
#include "lq/Convert.h"

namespace {

// The caller's value of a key as text, or nothing when the key is missing.
std::optional<std::string> valueOf(const nlohmann::json& parameters, const char* key) {
  // Anything but an object, such as null or an array, counts as having no keys.
  if (!parameters.is_object() || !parameters.contains(key)) return std::nullopt;
  return lq::convert::describe(parameters[key]);
}

// "k1=v1&k2=v2" with every value percent-encoded.
std::string queryOf(const std::vector<std::pair<const char*, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // The separator goes in front of every pair but the first, so two pairs give "a=1&b=2" with no
    // trailing sign.
    if (!out.empty()) out += '&';
    out += key;
    out += '=';
    // A value that can't be encoded leaves its key with an empty value, "a=", instead of dropping
    // the pair.
    out += urlEncode(value).value_or("");
  }
  return out;
}

}  // namespace

std::string VZWXLoginService::apiHost() {
  return kit::Settings::shared().string("wechat_api_host").value_or("");
}

std::string VZWXLoginService::appId() {
  return kit::Settings::shared().string("wechat_app_id").value_or("");
}

std::string VZWXLoginService::appSecret() {
  return kit::Settings::shared().string("wechat_app_secret").value_or("");
}

void VZWXLoginService::send(const std::string& path, const std::string& query, Success success, Failure failure) {
  // The parts are joined as they are, with no slash added between host and path. The URL has to be
  // stored before sendWXLogin is called.
  wxLoginDictionary()["wxurl"] = apiHost() + path + "?" + query;
  sendWXLogin(std::move(success), std::move(failure));
}

void VZWXLoginService::getWXAccessToken(const nlohmann::json& parameters, Success success, Failure failure) {
  auto code = valueOf(parameters, "code");
  if (!code) return;
  send("sns/oauth2/access_token",
       queryOf({{"appid", appId()}, {"secret", appSecret()}, {"code", *code}, {"grant_type", "authorization_code"}}),
       std::move(success), std::move(failure));
}

void VZWXLoginService::getWXRefreshAccessToken(const nlohmann::json& parameters, Success success, Failure failure) {
  auto token = valueOf(parameters, "refresh_token");
  if (!token) return;
  send("sns/oauth2/refresh_token",
       queryOf({{"appid", appId()}, {"grant_type", "refresh_token"}, {"refresh_token", *token}}), std::move(success),
       std::move(failure));
}

void VZWXLoginService::getCheckWXAccessToken(const nlohmann::json& parameters, Success success, Failure failure) {
  auto token = valueOf(parameters, "access_token");
  if (!token) return;
  auto openid = valueOf(parameters, "openid");
  if (!openid) return;
  send("sns/auth", queryOf({{"access_token", *token}, {"openid", *openid}}), std::move(success), std::move(failure));
}

void VZWXLoginService::getWXUserInfo(const nlohmann::json& parameters, Success success, Failure failure) {
  auto token = valueOf(parameters, "access_token");
  if (!token) return;
  auto openid = valueOf(parameters, "openid");
  if (!openid) return;
  send("sns/userinfo", queryOf({{"access_token", *token}, {"openid", *openid}}), std::move(success),
       std::move(failure));
}
