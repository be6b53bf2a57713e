/*
 * Turns the callers' JSON dictionaries into service requests. Each request writes its path to
 * "requestMethod" in query() and its fields to queryDictionary(), then hands both blocks to the
 * inherited sendToSeriviceWithSuccess. The account methods are generated by a macro: each holds
 * one constant table row and passes it to sendAccount, which checks the keys, copies the fields
 * and sends. The methods after the table build their requests by hand, with guards of their own.
 * Where a guard exists it runs before the query or form is touched, so a refused call leaves both
 * as they were.
 */
#include "service/users/VZUserService.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "lq/Convert.h"

namespace {

void removeAll(std::string& s, char c) {
  std::erase(s, c);
}

}  // namespace

// For example, "<ab12 cd34>" becomes "ab12cd34". A token that is already bare comes back
// unchanged, so applying this twice does no harm.
std::string VZUserService::bareDeviceToken(const std::string& printed) {
  std::string s = printed;
  removeAll(s, ' ');
  removeAll(s, '<');
  removeAll(s, '>');
  return s;
}

// One account request: its path, the keys that must be present, and the form fields in order.
struct VZUserService::AccountRequest {
  // sendAccount treats Always and WhenGiven alike: a key that is absent is left out in both cases.
  // What makes a key compulsory is its place in `required`; only BareToken changes the copied
  // value.
  enum class Copy { Always, WhenGiven, BareToken };
  // `from` is the caller's key and `as` the name in the form. They differ for "unionid", which is
  // sent as "third_unionid".
  struct Field {
    const char* from;
    const char* as;
    Copy copy;
  };
  // The rows below fill these members by position: path, required, fields, needsEntries, appId,
  // deviceType. Reordering or inserting members changes what the rows mean; a tail of false,
  // false, true, as in the logout row, sets deviceType alone, and omitted flags stay false.
  const char* path;
  std::vector<const char*> required;
  std::vector<Field> fields;
  // The social logins: nothing is sent for an empty dictionary.
  bool needsEntries = false;
  // "app_id" 1 or "device_type" "iOS" when set.
  bool appId = false;
  bool deviceType = false;
};

// Refuses, fills or sends, in that order. Both refusals return silently, so a caller waiting for a
// block must supply the needed keys itself.
void VZUserService::sendAccount(const AccountRequest& request, const nlohmann::json& parameters, Success success,
                                Failure failure) {
  const bool isObject = parameters.is_object();
  // Only emptiness is tested, not which keys are there: for getThirdLogin {"x": 1} passes, and of
  // the row's fields and flags just "app_id" goes out.
  if (request.needsEntries && (!isObject || parameters.empty())) return;
  for (const char* key : request.required) {
    // Presence is what counts, not the value: a key holding null or an empty text passes this
    // check.
    if (!isObject || !parameters.contains(key)) return;
  }
  query()["requestMethod"] = request.path;
  auto& form = queryDictionary();
  for (const auto& field : request.fields) {
    // The key has to be confirmed before the lookup below: operator[] on a const json does not
    // insert a missing key, and using it for one is undefined behaviour.
    const bool given = isObject && parameters.contains(field.from);
    // A field copied "always" is one the callers always supply; should one be missing it is left
    // out rather than sent as a made-up value.
    if (!given) continue;
    std::string value = lq::convert::formText(parameters[field.from]);
    // Cleaning comes after the conversion to text because it works on characters. The logout row
    // alone asks for it; the other rows with "device_token" send the text as converted.
    if (field.copy == AccountRequest::Copy::BareToken) value = bareDeviceToken(value);
    form[field.as] = value;
  }
  if (request.appId) form["app_id"] = "1";
  if (request.deviceType) form["device_type"] = "iOS";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

// The row is taken as variadic arguments because the preprocessor would split its braces at every
// comma. Being static and const, it is built on the method's first call and shared by later ones,
// so nothing about a single request may be stored in it.
#define LQ_ACCOUNT_REQUEST(name, ...)                                                            \
  void VZUserService::name(const nlohmann::json& parameters, Success success, Failure failure) { \
    static const AccountRequest request = __VA_ARGS__;                                           \
    sendAccount(request, parameters, std::move(success), std::move(failure));                    \
  }

using C = VZUserService::AccountRequest::Copy;

// Read this row as a pattern: both keys are required, both are copied under their own names, and
// the flags false, true set appId. {"username": "u", "password": "p"} sends those two fields and
// "app_id" "1"; without "password" nothing is sent.
LQ_ACCOUNT_REQUEST(getLogin, {"mapi/login",
                              {"username", "password"},
                              {{"username", "username", C::Always}, {"password", "password", C::Always}},
                              false,
                              true})
LQ_ACCOUNT_REQUEST(getLoginOut,
                   {"mapi/logout", {}, {{"device_token", "device_token", C::BareToken}}, false, false, true})
LQ_ACCOUNT_REQUEST(getRegister, {"mapi/register",
                                 {"username", "password1"},
                                 {{"password1", "password1", C::Always},
                                  {"vcode", "vcode", C::WhenGiven},
                                  {"username", "username", C::Always},
                                  {"device_token", "device_token", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(getThirdLogin, {"mapi/third_user_login",
                                   {},
                                   {{"third_key", "third_key", C::WhenGiven},
                                    {"third_type", "third_type", C::WhenGiven},
                                    {"device_token", "device_token", C::WhenGiven},
                                    {"unionid", "third_unionid", C::WhenGiven}},
                                   true,
                                   true})
LQ_ACCOUNT_REQUEST(getCheckFirstLogin, {"mapi/check_third_user_is_exist",
                                        {},
                                        {{"third_key", "third_key", C::WhenGiven},
                                         {"third_type", "third_type", C::WhenGiven},
                                         {"user_nick", "user_nick", C::WhenGiven},
                                         {"device_token", "device_token", C::WhenGiven},
                                         {"sex", "sex", C::WhenGiven},
                                         {"unionid", "third_unionid", C::WhenGiven}},
                                        true})
LQ_ACCOUNT_REQUEST(getVercityCode, {"mapi/send_act_code",
                                    {"ccode", "mobilephone"},
                                    {{"ccode", "ccode", C::Always},
                                     {"mobilephone", "mobilephone", C::Always},
                                     {"device_token", "device_token", C::WhenGiven},
                                     {"image_vcode", "image_vcode", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(getVercityActivity, {"mapi/active_by_vcode",
                                        {"vcode", "mobilephone", "ccode"},
                                        {{"mobilephone", "mobilephone", C::Always},
                                         {"ccode", "ccode", C::Always},
                                         {"vcode", "vcode", C::Always}}})
LQ_ACCOUNT_REQUEST(getUpdateUserPasswordVCode,
                   {"mapi/send_reset_vcode",
                    {"user_name"},
                    {{"user_name", "user_name", C::Always}, {"image_vcode", "image_vcode", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(getUpdateUserPasswordServiceVCode, {"mapi/reset_password_by_vcode",
                                                       {"user_name", "password", "vcode"},
                                                       {{"user_name", "user_name", C::Always},
                                                        {"password", "password", C::Always},
                                                        {"vcode", "vcode", C::Always}}})
LQ_ACCOUNT_REQUEST(getUserRegesiterVCode, {"mapi/send_reg_code",
                                           {"ccode", "mobilephone"},
                                           {{"ccode", "ccode", C::Always},
                                            {"mobilephone", "mobilephone", C::Always},
                                            {"image_vcode", "image_vcode", C::WhenGiven},
                                            {"device_token", "device_token", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(getUSerChangePassword,
                   {"mapi/change_password",
                    {"new_password", "old_password"},
                    {{"new_password", "new_password", C::Always}, {"old_password", "old_password", C::Always}}})
LQ_ACCOUNT_REQUEST(getChangeUserNick, {"mapi/update_user_name", {"user_name"}, {{"user_name", "user_name", C::Always}}})
LQ_ACCOUNT_REQUEST(getChectUserBind, {"mapi/check_account_info", {}, {}})
LQ_ACCOUNT_REQUEST(sendGateCode,
                   {"mapi/send_gate_code",
                    {},
                    {{"mobilephone", "mobilephone", C::Always}, {"image_vcode", "image_vcode", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(loginFromGate, {"mapi/login_from_gate",
                                   {},
                                   {{"username", "username", C::Always}, {"password", "password", C::Always}}})
LQ_ACCOUNT_REQUEST(checkMobileBindStatus,
                   {"mapi/mobile_bind_status", {}, {{"mobilephone", "mobilephone", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(checkUserMobile, {"mapi/check_user_mobile",
                                     {},
                                     {{"mobilephone", "mobilephone", C::WhenGiven}, {"vcode", "vcode", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(getVoiceCode,
                   {"mapi/send_sms_voice",
                    {},
                    {{"telephone", "telephone", C::WhenGiven}, {"image_vcode", "image_vcode", C::WhenGiven}}})
LQ_ACCOUNT_REQUEST(checkAuthImage, {"mapi/app_config", {}, {}})

#undef LQ_ACCOUNT_REQUEST

void VZUserService::sendBindingDeviceToken(const nlohmann::json& parameters, Success success, Failure failure) {
  // Past this check each key is still optional: {"user_id": 7} goes out as "user_id",
  // "device_type" and "app_id", with the other fields left out.
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/push_binding";
  auto& form = queryDictionary();
  // Two keys change name on the way: "baidu_id" is sent as "platform_uid" and "push_token" as
  // "device_token".
  if (parameters.contains("baidu_id")) form["platform_uid"] = lq::convert::formText(parameters["baidu_id"]);
  if (parameters.contains("user_id")) form["user_id"] = lq::convert::formText(parameters["user_id"]);
  if (parameters.contains("channel_id")) form["channel_id"] = lq::convert::formText(parameters["channel_id"]);
  if (parameters.contains("push_token"))
    form["device_token"] = bareDeviceToken(lq::convert::formText(parameters["push_token"]));
  // This request sends "4" where the logout row sends "iOS" under the same key, so the deviceType
  // flag cannot stand in for it.
  form["device_type"] = "4";
  form["app_id"] = "1";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::sendReliverDeviceToken(const nlohmann::json& parameters, Success success, Failure failure) {
  if (!parameters.is_object() || !parameters.contains("user_id")) return;
  query()["requestMethod"] = "mapi/unbinding_push";
  // Only this key is copied; anything else in the dictionary is ignored.
  queryDictionary()["user_id"] = lq::convert::formText(parameters["user_id"]);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

bool VZUserService::sendCheckNewMessage(const nlohmann::json& parameters, Success success, Failure failure) {
  // A null "user_id" is refused just like a missing one, and the false result tells the caller
  // that neither block will run.
  if (!parameters.is_object() || !parameters.contains("user_id") || parameters["user_id"].is_null()) return false;
  query()["requestMethod"] = "mapi/check_new_msg";
  queryDictionary()["user_id"] = lq::convert::formText(parameters["user_id"]);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  // True means the request was handed on, not that it succeeded; the outcome comes through the
  // blocks.
  return true;
}

void VZUserService::getRongYunUserToken(const nlohmann::json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_user_token";
  // Something other than an object adds no fields, yet the request is still sent with "app_id"
  // alone added here.
  if (parameters.is_object()) {
    // Every entry is copied under its own key and without the formText conversion that the account
    // rows apply.
    for (auto it = parameters.begin(); it != parameters.end(); ++it) queryDictionary()[it.key()] = it.value();
  }
  // Set after the loop so that it wins over the caller's entry: {"app_id": "9"} still goes out as
  // "1".
  queryDictionary()["app_id"] = "1";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::checkShowAddsuccess(Success success, Failure failure) {
  // There is no dictionary to check, so each call reaches the send.
  query()["requestMethod"] = "adj/ad_switch";
  queryDictionary()["ver"] = "3.1";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
