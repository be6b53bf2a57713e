// The social-account logins of the login base: the buttons, the sites' answers, the check and
// login requests.
#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZLoginBaseController.h"
#include "facebook/FBSDKLoginKit.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "lq/Convert.h"
#include "lq/DeviceIdentifier.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kLoggingIn = "正在登录甲漆坊平台";
constexpr const char* kNoNetwork = "您当前没有网络连接";

// The value of a key as text, when present and not null.
std::optional<std::string> textAt(const nlohmann::json& object, const char* key) {
  // The key must be known to exist before it is read: operator[] on a const json object with a
  // missing key is undefined behaviour. Testing for an object as well lets callers pass an answer
  // in whatever shape it came.
  if (!object.is_object() || !object.contains(key)) return std::nullopt;
  return lq::convert::textOf(object[key]);
}

// Copies the values present (and not null) of `keys` from one dictionary into another,
// renaming as given.
void copyPresent(const nlohmann::json& from, nlohmann::json& into,
                 std::initializer_list<std::pair<const char*, const char*>> keys) {
  for (const auto& [source, target] : keys) {
    // A missing source key adds nothing to the target, not even a null. With nickname present and
    // sex absent, only user_nick is written.
    if (auto value = textAt(from, source)) into[target] = *value;
  }
}

int64_t existCode(const nlohmann::json& answer) {
  if (!answer.is_object() || !answer.contains("exist_code")) return 0;
  // Falls back to 0 and never to -1, because finishSocialLogin takes -1 for a first login.
  return lq::convert::integerOf(answer["exist_code"]).value_or(0);
}

}  // namespace

// ---- The row's buttons ----

void VZLoginBaseController::onWXLoginSelected() {
  // The network check comes first in each of the four button methods, so a tap made offline is
  // neither counted as an event nor passed to a site.
  if (!checkNetWork()) return showErrorTip(*this, kNoNetwork);
  MobClick::event("loginWX");
  snsModel()->onWXLogin();
}

void VZLoginBaseController::onWBLoginSelected() {
  if (!checkNetWork()) return showErrorTip(*this, kNoNetwork);
  MobClick::event("sinaLogin");
  // The 2 is the Weibo site number that onLoginInSuccess tests for; as the text "2" it is also the
  // third_type of the requests.
  snsModel()->initSnsEngineWithSupportSite(2, true);
}

void VZLoginBaseController::onQQZoneLoginSelected() {
  if (!checkNetWork()) return showErrorTip(*this, kNoNetwork);
  // QQ login depends on the installed app, so this is settled before the event is counted and the
  // model started.
  if (!QQApiInterface::isQQInstalled()) {
    showErrorTip(*this, "您还没有安装QQ,请尝试其它的登录方式继续登录!~");
    return;
  }
  MobClick::event("qqLogin");
  snsModel()->initSnsEngineWithSupportSite(8, true);
}

void VZLoginBaseController::onFBLoginSelected() {
  if (!checkNetWork()) return showErrorTip(*this, kNoNetwork);
  // Raised before the token is looked at, so both the direct path and the permission path run
  // under it; the failure branches below and in readFacebookProfile take it down.
  showLoadingView(*this, std::string(kLoggingIn));
  // A token that is already current skips the permission step and goes straight to the profile.
  if (FBSDKAccessToken::currentAccessToken()) {
    readFacebookProfile();
    return;
  }
  auto manager = kit::make<FBSDKLoginManager>();
  manager->logInWithReadPermissions(
      {"user_about_me", "user_status"},
      kit::guard(weakSelf<VZLoginBaseController>(),
                 [this](std::shared_ptr<FBSDKLoginManagerLoginResult> result, const std::optional<kit::Error>& error) {
                   // Four outcomes count as failure: an error, no result, a cancelled dialog and a
                   // result without a token. The null test must stay ahead of the two that read
                   // the result.
                   if (error || !result || result->isCancelled || !result->token) {
                     hidLoadingView(*this);
                     showErrorTip(*this, "Facebook 登录失败");
                     return;
                   }
                   // Must precede the profile request, which is given no token of its own and
                   // relies on the current one.
                   FBSDKAccessToken::setCurrentAccessToken(result->token);
                   readFacebookProfile();
                 }));
}

// ---- What the sites answer ----

bool VZLoginBaseController::onLoginInSuccess(int64_t site, const nlohmann::json& record) {
  // Only Weibo (2) and QQ (8) continue from here. Facebook goes through its own request and WeChat
  // through onGetUserInfo, so other sites are accepted without action.
  if (site != 2 && site != 8) return true;
  // All three fields are overwritten even when the record lacks a value, so nothing of an earlier
  // account remains.
  thirdId_ = textAt(record, "uid");
  thirdName_ = textAt(record, "name");
  thirdHeader_ = textAt(record, "header");
  const auto sex = textAt(record, "gender");
  // An empty optional equals neither text, so "m" and "男" give 1 and every other case, a missing
  // gender included, gives 2.
  gender_ = (sex == "m" || sex == "男") ? 1 : 2;
  thirdUserCheckAndLogin(thirdId_, std::string(site == 2 ? "2" : "8"));
  return true;
}

bool VZLoginBaseController::onLoginInFailed(int64_t site, const nlohmann::json&) {
  // The numbers are 2 for Weibo, 8 for QQ, 32 for Facebook and 64 for WeChat; an unlisted site
  // shows no message.
  switch (site) {
    case 2:
      showErrorTip(*this, "获取微博用户信息失败");
      break;
    case 8:
      showErrorTip(*this, "获取QQ用户信息失败");
      break;
    case 32:
      showErrorTip(*this, "获取facebook用户信息失败");
      break;
    case 64:
      showErrorTip(*this, "获取微信用户信息失败");
      break;
    default:
      break;
  }
  return true;
}

bool VZLoginBaseController::onGetUserInfo(const nlohmann::json& userInfo) {
  // Without the user's WeChat id there is no account to log in with.
  const auto openid = textAt(userInfo, "openid");
  if (!openid || openid->empty()) {
    hidLoadingView(*this);
    showErrorTip(*this, "获取微信用户信息失败");
    return true;
  }
  showLoadingView(*this, std::string(kLoggingIn));
  // Both are set before the request because later steps read them as members: onThirdTypeLogin
  // sends the id, and thirdLoginResult stores id and type in the session.
  thirdId_ = openid;
  thirdType_ = "64";
  nlohmann::json parameters = {
      {"third_key", *openid}, {"third_type", "64"}, {"device_token", lq::DeviceIdentifier::value()}};
  // The nickname is renamed to user_nick, while sex and unionid keep their names; whatever the
  // profile lacks is not sent.
  copyPresent(userInfo, parameters, {{"nickname", "user_nick"}, {"sex", "sex"}, {"unionid", "unionid"}});
  userService()->getCheckFirstLogin(
      parameters,
      kit::guard(weakSelf<VZLoginBaseController>(),
                 [this, userInfo](const std::string&, const nlohmann::json& answer) {
                   // Has to be stored before the login starts, since finishSocialLogin reads it
                   // once the login is answered. The profile is passed on instead of the check
                   // answer because the unionid is taken from it and the first-login hook receives
                   // it.
                   numOfAccount_ = existCode(answer);
                   onThirdTypeLogin(userInfo, 64);
                 }),
      kit::guard(weakSelf<VZLoginBaseController>(),
                 [this](const std::optional<kit::Error>& error, const nlohmann::json& answer) {
                   showNetWrokError(error, answer);
                   hidLoadingView(*this);
                 }));
  return true;
}

// ---- Weibo and QQ: the check ----

void VZLoginBaseController::thirdUserCheckAndLogin(const std::optional<std::string>& uid,
                                                   const std::optional<std::string>& siteType) {
  // Without an id or a site no request is made, and the loading view is not raised either.
  if (!uid || !siteType) return;
  thirdType_ = siteType;
  showLoadingView(*this, std::string(kLoggingIn));
  userService()->getCheckFirstLogin(
      {{"third_key", *uid}, {"third_type", *siteType}, {"device_token", lq::DeviceIdentifier::value()}},
      kit::guard(weakSelf<VZLoginBaseController>(),
                 [this](const std::string&, const nlohmann::json& answer) { checkUserInfo(answer); }),
      kit::guard(weakSelf<VZLoginBaseController>(),
                 [this](const std::optional<kit::Error>& error, const nlohmann::json& answer) {
                   hidLoadingView(*this);
                   showNetWrokError(error, answer);
                 }));
}

void VZLoginBaseController::checkUserInfo(const nlohmann::json& answer) {
  if (!answer.is_object() || answer.empty()) return;
  numOfAccount_ = existCode(answer);
  // The site is taken from thirdType_, which thirdUserCheckAndLogin set before sending. The check
  // answer itself becomes the object that a first-login hook will get.
  if (thirdType_ == "2") {
    onThirdTypeLogin(answer, 2);
    MobClick::event("sinaLogin");
  } else if (thirdType_ == "8") {
    onThirdTypeLogin(answer, 8);
    MobClick::event("qqLogin");
  }
}

// ---- Weibo, QQ and WeChat: the login ----

void VZLoginBaseController::onThirdTypeLogin(const nlohmann::json& object, int64_t site) {
  nlohmann::json parameters = nlohmann::json::object();
  // Comes from the member set by the preceding check, so this method must not be called before
  // that step.
  if (thirdId_) parameters["third_key"] = *thirdId_;
  if (site == 64) {
    copyPresent(object, parameters, {{"unionid", "unionid"}});
    // The WeChat unionid is archived before the login request goes out, so it is kept whatever the
    // login answers.
    gdm()->setWxToken(textAt(object, "unionid"));
    gdm()->archive();
  }
  parameters["third_type"] = std::to_string(site);
  parameters["device_token"] = lq::DeviceIdentifier::value();
  // The login holds the screen until it has answered, so a login answered after the user left
  // still fills the session.
  auto self = this->self<VZLoginBaseController>();
  userService()->getThirdLogin(
      parameters,
      [self, object, site](const std::string&, const nlohmann::json& response) {
        self->thirdLoginResult(response, object, site);
      },
      [self](const std::optional<kit::Error>& error, const nlohmann::json& answer) {
        self->showNetWrokError(error, answer);
        hidLoadingView(*self);
      });
}

// ---- Facebook ----

void VZLoginBaseController::readFacebookProfile() {
  auto request = kit::make<FBSDKGraphRequest>();
  request->initWithGraphPath("me", nullptr);
  request->startWithCompletionHandler(kit::guard(
      weakSelf<VZLoginBaseController>(), [this](const nlohmann::json& profile, const std::optional<kit::Error>& error) {
        if (error) {
          hidLoadingView(*this);
          showErrorTip(*this, "获取用户信息失败");
          return;
        }
        onFBLoginSuccess(profile);
      }));
}

// Facebook runs check and login in this one method: the login is sent from inside the check's
// success handler, so that exist_code is in numOfAccount_ before finishSocialLogin needs it. The
// id travels in the handler's captures.
void VZLoginBaseController::onFBLoginSuccess(const nlohmann::json& profile) {
  // Without the user's Facebook id there is no account to log in with.
  const auto id = textAt(profile, "id");
  if (!id || id->empty()) {
    hidLoadingView(*this);
    showErrorTip(*this, "获取facebook用户信息失败");
    return;
  }
  // The last name comes first, with no space: "Smith" and "Anna" give "SmithAnna". If both are
  // absent the name is an empty string and is still sent.
  const std::string name = textAt(profile, "last_name").value_or("") + textAt(profile, "first_name").value_or("");
  // This record is what the first-login hook receives. It always has a nickname, while headimgurl
  // and gender appear only if the profile supplies them; "male" becomes "1" and any other gender
  // "2".
  nlohmann::json record = {{"nickname", name}};
  if (auto link = textAt(profile, "link")) record["headimgurl"] = *link;
  if (auto sex = textAt(profile, "gender")) record["gender"] = *sex == "male" ? "1" : "2";
  showLoadingView(*this, std::string("正在登录"));
  userService()->getCheckFirstLogin(
      {{"third_key", *id}, {"third_type", "32"}, {"user_nick", name}},
      kit::guard(weakSelf<VZLoginBaseController>(),
                 [this, id = *id, record](const std::string&, const nlohmann::json& answer) {
                   if (!answer.is_object() || answer.empty()) return;
                   numOfAccount_ = existCode(answer);
                   // The check holds the page weakly, but from here the login holds it strongly,
                   // as in onThirdTypeLogin, so its answer still reaches the session after the
                   // user has left.
                   auto self = this->self<VZLoginBaseController>();
                   userService()->getThirdLogin(
                       {{"third_key", id}, {"third_type", "32"}, {"device_token", lq::DeviceIdentifier::value()}},
                       [self, record](const std::string&, const nlohmann::json& response) {
                         self->facebookLoginResult(response, record);
                       },
                       [self](const std::optional<kit::Error>& error, const nlohmann::json& answer) {
                         self->showNetWrokError(error, answer);
                       });
                 }),
      kit::guard(weakSelf<VZLoginBaseController>(),
                 [this](const std::optional<kit::Error>& error, const nlohmann::json& answer) {
                   showNetWrokError(error, answer);
                 }));
}
