/*
 * Turns the caller's JSON parameters into requests for push binding, message checks, the IM token
 * and the advertisement switch. Each method sets the path in query(), fills the form in
 * queryDictionary() and only then calls sendToSeriviceWithSuccess, which takes over both
 * callbacks. The methods differ in what they do with incomplete parameters: some send nothing,
 * others send without the missing field.
 */
#include "service/VZUserService.h"

#include <nlohmann/json.hpp>

#include "lq/Convert.h"

namespace {

// A parameter as form text: texts as they are, other values printed.
std::string formText(const nlohmann::json& v) {
  return lq::convert::textOf(v).value_or(v.dump());
}

void removeAll(std::string& s, char c) {
  std::erase(s, c);
}

}  // namespace

// Example: "<ab12 cd34>" becomes "ab12cd34". Other characters, tabs and line breaks included,
// stay.
std::string VZUserService::bareDeviceToken(const std::string& printed) {
  std::string s = printed;
  removeAll(s, ' ');
  removeAll(s, '<');
  removeAll(s, '>');
  return s;
}

void VZUserService::sendBindingDeviceToken(const nlohmann::json& parameters, Success success, Failure failure) {
  // Returning here runs neither callback, so a caller must not wait for one.
  if (!parameters.is_object() || parameters.empty()) return;
  query()["requestMethod"] = "mapi/push_binding";
  auto& form = queryDictionary();
  // Some fields change their name on the way: "baidu_id" goes out as "platform_uid" and
  // "push_token" as "device_token". Each key is tested first because operator[] on a const
  // nlohmann object requires the key to exist.
  if (parameters.contains("baidu_id")) form["platform_uid"] = formText(parameters["baidu_id"]);
  if (parameters.contains("user_id")) form["user_id"] = formText(parameters["user_id"]);
  if (parameters.contains("channel_id")) form["channel_id"] = formText(parameters["channel_id"]);
  if (parameters.contains("push_token")) form["device_token"] = bareDeviceToken(formText(parameters["push_token"]));
  form["device_type"] = "4";
  form["app_id"] = "1";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::sendReliverDeviceToken(const nlohmann::json& parameters, Success success, Failure failure) {
  if (!parameters.is_object() || !parameters.contains("user_id")) return;
  query()["requestMethod"] = "mapi/unbinding_push";
  queryDictionary()["user_id"] = formText(parameters["user_id"]);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::sendCheckNewMessage(const nlohmann::json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/check_new_msg";
  // Unlike the unbinding above, a missing "user_id" does not stop the request; it goes out without
  // the field.
  if (parameters.is_object() && parameters.contains("user_id")) {
    queryDictionary()["user_id"] = formText(parameters["user_id"]);
  }
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::getRongYunUserToken(const nlohmann::json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_user_token";
  if (parameters.is_object()) {
    // Values are copied as JSON, not passed through formText as in the other methods.
    for (auto it = parameters.begin(); it != parameters.end(); ++it) queryDictionary()[it.key()] = it.value();
  }
  // Set after the copy, so it replaces an "app_id" sent by the caller.
  queryDictionary()["app_id"] = "1";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::checkShowAddsuccess(Success success, Failure failure) {
  query()["requestMethod"] = "adj/ad_switch";
  queryDictionary()["ver"] = "3.1";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
