/*
 * Runs the operations of VZUserService against a loopback service and checks what goes out and
 * which block is called. The table test passes a member pointer, a parameter dictionary and a path
 * to send(), which registers a successful answer, makes the call and returns the form fields that
 * reached the service, or nothing when no request was started. Two further tests cover an answer
 * that carries an error code, and calls made while offline. Answers have to be registered before
 * the call, and outcomes are read only after wait() or a drained run loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/stores/Settings.h"
#include "service/users/VZUserService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Op = void (VZUserService::*)(const json&, VZBaseNetService::Success, VZBaseNetService::Failure);

// The common fields the base adds to every request, left out of the comparisons.
const char* kCommon[] = {"geoID", "api_ver", "lq_dt"};

// Works by removal, so a field the service adds unexpectedly stays in the result and makes the
// comparison fail. Erasing a key the request did not carry does nothing.
std::map<std::string, std::string> ownFields(const lqtest::LoopbackService::Request& request) {
  std::map<std::string, std::string> out(request.form.begin(), request.form.end());
  for (const char* key : kCommon) out.erase(key);
  return out;
}

// Gives the table test one way to run any operation that has the Op signature. The helper uses
// EXPECT checks because gtest's ASSERT macros return void and cannot be used in a function that
// returns a value.
class AccountRequests : public svc::ServiceTest {
 protected:
  // Sends one request and waits for it; returns the fields it carried (empty when nothing went).
  std::optional<std::map<std::string, std::string>> send(Op op, const json& parameters, const std::string& path) {
    // The answer must be in place before the call. Clearing the recorded requests afterwards lets
    // the count of one below hold for every row, although all rows share one loopback service.
    service.onJson(path, R"({"code": 1, "content": {}})");
    service.clearRequests();
    // A new service object per call means isLoading() reflects only this operation, not one left
    // over from an earlier row.
    auto user = kit::make<VZUserService>();
    user->init();
    svc::Outcome outcome;
    ((*user).*op)(parameters, onSuccess(outcome), onFailure(outcome));
    // Whether a request was started is read right after the call, before anything is waited for.
    // Waiting here would be wrong for a refused call, since no block is expected to end the wait.
    if (!user->isLoading()) {
      // Runs work already queued on the main loop first, so that a block posted for later would
      // also be caught by the check that follows.
      kit::RunLoop::main().runPending();
      EXPECT_FALSE(outcome.done()) << path << ": a request that was not sent calls no block";
      return std::nullopt;
    }
    wait(outcome);
    EXPECT_EQ(outcome.successes, 1) << path;
    auto requests = service.requests();
    EXPECT_EQ(requests.size(), 1u) << path;
    // The size check above does not stop the function, so this guards the access to the first
    // element when nothing was recorded.
    if (requests.empty()) return std::nullopt;
    // Recorded paths begin with a slash, while the table and onJson() use the form without one.
    EXPECT_EQ(requests[0].path, "/" + path);
    return ownFields(requests[0]);
  }
};

// The rows pin down how parameters are turned into fields, not just that they are passed on. For
// example, login is given app_id 9 but sends "1", the number 1 under sex goes out as the text "1",
// and the token "<aaaaaaaa bbbbbbbb>" loses its brackets and space to become "aaaaaaaabbbbbbbb".
// Rows with a required key left out expect no request at all.
TEST_F(AccountRequests, EachOperationSendsItsPathAndFieldsOrNothingWithoutItsRequiredKeys) {
  using F = std::map<std::string, std::string>;
  // Empty parameters are written as json::object() because a bare {} would make a null value
  // instead of an empty dictionary. A brace list of pairs that start with a string becomes an
  // object.
  struct Row {
    const char* name;
    Op op;
    const char* path;
    json parameters;
    // An empty F{} is a different expectation: the request is sent but has no fields beyond the
    // common ones, as in the rows whose dictionary is ignored.
    std::optional<F> sent;  // nothing: no request and no block
  } rows[] = {
      {"login",
       &VZUserService::getLogin,
       "mapi/login",
       {{"username", "13800000000"}, {"password", "secret"}, {"app_id", 9}},
       F{{"username", "13800000000"}, {"password", "secret"}, {"app_id", "1"}}},
      {"login without password", &VZUserService::getLogin, "mapi/login", {{"username", "a"}}, std::nullopt},
      {"logout strips the printed token",
       &VZUserService::getLoginOut,
       "mapi/logout",
       {{"device_token", "<aaaaaaaa bbbbbbbb>"}},
       F{{"device_token", "aaaaaaaabbbbbbbb"}, {"device_type", "iOS"}}},
      {"logout without token", &VZUserService::getLoginOut, "mapi/logout", json::object(), F{{"device_type", "iOS"}}},
      {"register by e-mail has no vcode",
       &VZUserService::getRegister,
       "mapi/register",
       {{"username", "a@b.cn"}, {"password1", "pw1234"}, {"device_token", "dev"}},
       F{{"username", "a@b.cn"}, {"password1", "pw1234"}, {"device_token", "dev"}}},
      {"register without password1", &VZUserService::getRegister, "mapi/register", {{"username", "x"}}, std::nullopt},
      {"third login renames unionid, forces app_id",
       &VZUserService::getThirdLogin,
       "mapi/third_user_login",
       {{"third_key", "k"}, {"third_type", "64"}, {"unionid", "u"}, {"app_id", "7"}},
       F{{"third_key", "k"}, {"third_type", "64"}, {"third_unionid", "u"}, {"app_id", "1"}}},
      {"third login of any entry",
       &VZUserService::getThirdLogin,
       "mapi/third_user_login",
       {{"other", 1}},
       F{{"app_id", "1"}}},
      {"third login, empty", &VZUserService::getThirdLogin, "mapi/third_user_login", json::object(), std::nullopt},
      {"check renames unionid",
       &VZUserService::getCheckFirstLogin,
       "mapi/check_third_user_is_exist",
       {{"third_key", "k"}, {"third_type", "32"}, {"user_nick", "n"}, {"sex", 1}, {"unionid", "u"}},
       F{{"third_key", "k"}, {"third_type", "32"}, {"user_nick", "n"}, {"sex", "1"}, {"third_unionid", "u"}}},
      {"check, empty", &VZUserService::getCheckFirstLogin, "mapi/check_third_user_is_exist", json::object(),
       std::nullopt},
      {"activation code",
       &VZUserService::getVercityCode,
       "mapi/send_act_code",
       {{"ccode", "86"}, {"mobilephone", "138"}, {"image_vcode", "ab"}},
       F{{"ccode", "86"}, {"mobilephone", "138"}, {"image_vcode", "ab"}}},
      {"activation code without ccode",
       &VZUserService::getVercityCode,
       "mapi/send_act_code",
       {{"mobilephone", "1"}},
       std::nullopt},
      {"activate",
       &VZUserService::getVercityActivity,
       "mapi/active_by_vcode",
       {{"ccode", "86"}, {"mobilephone", "138"}, {"vcode", "1234"}},
       F{{"ccode", "86"}, {"mobilephone", "138"}, {"vcode", "1234"}}},
      {"activate without vcode",
       &VZUserService::getVercityActivity,
       "mapi/active_by_vcode",
       {{"ccode", "86"}, {"mobilephone", "138"}},
       std::nullopt},
      {"reset code",
       &VZUserService::getUpdateUserPasswordVCode,
       "mapi/send_reset_vcode",
       {{"user_name", "138"}},
       F{{"user_name", "138"}}},
      {"reset code without user",
       &VZUserService::getUpdateUserPasswordVCode,
       "mapi/send_reset_vcode",
       {{"image_vcode", "x"}},
       std::nullopt},
      {"reset",
       &VZUserService::getUpdateUserPasswordServiceVCode,
       "mapi/reset_password_by_vcode",
       {{"user_name", "138"}, {"password", "p"}, {"vcode", "1"}},
       F{{"user_name", "138"}, {"password", "p"}, {"vcode", "1"}}},
      {"reset without vcode",
       &VZUserService::getUpdateUserPasswordServiceVCode,
       "mapi/reset_password_by_vcode",
       {{"user_name", "138"}, {"password", "p"}},
       std::nullopt},
      {"registration code",
       &VZUserService::getUserRegesiterVCode,
       "mapi/send_reg_code",
       {{"ccode", "86"}, {"mobilephone", "138"}, {"device_token", "dev"}},
       F{{"ccode", "86"}, {"mobilephone", "138"}, {"device_token", "dev"}}},
      {"change password",
       &VZUserService::getUSerChangePassword,
       "mapi/change_password",
       {{"new_password", "n"}, {"old_password", "o"}},
       F{{"new_password", "n"}, {"old_password", "o"}}},
      {"change password without old",
       &VZUserService::getUSerChangePassword,
       "mapi/change_password",
       {{"new_password", "n"}},
       std::nullopt},
      {"account number",
       &VZUserService::getChangeUserNick,
       "mapi/update_user_name",
       {{"user_name", "lq_1"}},
       F{{"user_name", "lq_1"}}},
      {"account number without one", &VZUserService::getChangeUserNick, "mapi/update_user_name", json::object(),
       std::nullopt},
      {"binding state ignores the dictionary",
       &VZUserService::getChectUserBind,
       "mapi/check_account_info",
       {{"x", 1}},
       F{}},
      {"gate code",
       &VZUserService::sendGateCode,
       "mapi/send_gate_code",
       {{"mobilephone", "138"}},
       F{{"mobilephone", "138"}}},
      {"gate login",
       &VZUserService::loginFromGate,
       "mapi/login_from_gate",
       {{"username", "138"}, {"password", "9"}},
       F{{"username", "138"}, {"password", "9"}}},
      {"bind status", &VZUserService::checkMobileBindStatus, "mapi/mobile_bind_status", json::object(), F{}},
      {"check mobile",
       &VZUserService::checkUserMobile,
       "mapi/check_user_mobile",
       {{"mobilephone", "138"}, {"vcode", "1"}},
       F{{"mobilephone", "138"}, {"vcode", "1"}}},
      {"voice code under telephone",
       &VZUserService::getVoiceCode,
       "mapi/send_sms_voice",
       {{"telephone", "138"}, {"mobilephone", "139"}},
       F{{"telephone", "138"}}},
      {"app config ignores the dictionary", &VZUserService::checkAuthImage, "mapi/app_config", {{"x", 1}}, F{}},
  };
  for (const auto& row : rows) {
    // Adds the row's name to any failure raised inside send(), whose own messages show only the
    // path, and several rows share one path.
    SCOPED_TRACE(row.name);
    auto sent = send(row.op, row.parameters, row.path);
    // Compares the whole optional map, so a missing field, an extra field, a changed value and a
    // request sent or withheld by mistake all fail. The loop then goes on to the next row.
    EXPECT_EQ(sent, row.sent);
  }
}

// The service does answer here, so the failure comes from the code in the body, and that same
// number, 400001, must arrive in the error object.
TEST_F(AccountRequests, AFailedAnswerReachesTheFailureBlockWithItsCode) {
  service.onJson("mapi/send_reg_code", R"({"code": 400001, "msg": "图片验证码错误"})");
  auto user = kit::make<VZUserService>();
  user->init();
  svc::Outcome outcome;
  user->getUserRegesiterVCode({{"ccode", "86"}, {"mobilephone", "138"}}, onSuccess(outcome), onFailure(outcome));
  wait(outcome);
  ASSERT_EQ(outcome.failures, 1);
  // Stops the test before the next line dereferences an error that was never set.
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, 400001);
}

// Contrasts a read with a write under the same conditions: after one successful online fetch, the
// configuration still succeeds offline, while the login ends in its failure block.
TEST_F(AccountRequests, OfflineAccountWritesFailWithoutSendingWhileTheConfigurationMayComeFromTheCache) {
  service.onJson("mapi/app_config", R"({"code": 1, "content": {"imagecode": {"is_image_code": 1}}})");
  auto user = kit::make<VZUserService>();
  user->init();
  svc::Outcome first;
  user->checkAuthImage(json::object(), onSuccess(first), onFailure(first));
  // The online fetch must finish before the connection is cut, because it is the only source of
  // the answer expected offline.
  wait(first);
  // Drops the online request from the record, so the final count of zero speaks only for the two
  // offline calls.
  service.clearRequests();
  setOffline();
  svc::Outcome config, login;
  user->checkAuthImage(json::object(), onSuccess(config), onFailure(config));
  wait(config);
  EXPECT_EQ(config.successes, 1) << "the configuration is a read";
  user->getLogin({{"username", "a"}, {"password", "b"}}, onSuccess(login), onFailure(login));
  wait(login);
  ASSERT_EQ(login.failures, 1);
  ASSERT_TRUE(login.error);
  EXPECT_EQ(login.error->code, -1009);
  EXPECT_EQ(service.requestCount(), 0u);
}

}  // namespace
