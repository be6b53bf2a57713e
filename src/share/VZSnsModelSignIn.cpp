/*
 * Runs sign-in and account binding for WeChat, QQ and Weibo and turns the SDKs' answers into
 * delegate calls. WeChat is a chain in which each answer starts the next step: authorization,
 * code, token, token check, profile, with one refresh round if the check fails. QQ keeps its
 * session in tencentOAuth_ and stores it in the keychain, while Weibo's token lives in
 * GlobalDataModel. QQ and Weibo profiles are brought into one record form; the WeChat profile is
 * passed on as received. Service callbacks hold the model weakly, so the chain simply stops once
 * the model is gone.
 */
#include <nlohmann/json.hpp>
#include <random>

#include "kit/stores/Settings.h"
#include "lq/Convert.h"
#include "pay/VZPayModel.h"
#include "service/VZServices.h"
#include "service/session/CHKeychain.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZWXLoginService.h"
#include "share/VZSnsData.h"
#include "share/VZSnsModel.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"
#include "wechat/WXApiObject.h"
#include "weibo/WeiboSDK.h"

namespace {

// These numbers arrive as site arguments and go back to the delegate, so they have to agree with
// the values callers use.
constexpr int64_t kSiteWeibo = 2;
constexpr int64_t kSiteQQ = 8;
constexpr int64_t kSiteWeChat = 64;
// Saving, restoring and deleting the QQ session share these names. Renaming one would leave a
// value stored under the old name unread at the next restore and undeleted at logout.
constexpr const char* kQQTokenKey = "qq_zone_token_key";
constexpr const char* kQQExpiryKey = "qq_exp_time_key";
constexpr const char* kQQUidKey = "qq_uid_key";
// Marks the profile request, so that request() can tell its answer from those of other Weibo
// requests.
constexpr const char* kWeiboProfileTag = "sinaGetUserInfo";

// A fresh value for the state of a WeChat authorization request.
std::string freshState() {
  static std::mt19937_64 random{std::random_device{}()};
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The remainder favours no digit, because 16 divides the generator's 2^64 possible values
  // evenly.
  for (int i = 0; i < 16; ++i) out += digits[random() % 16];
  return out;
}

// The entries of `from` under `keys` that are present.
nlohmann::json pick(const nlohmann::json& from, std::initializer_list<const char*> keys) {
  // Absent keys are left out instead of being sent as null, and an answer that is not an object
  // gives an empty object.
  nlohmann::json out = nlohmann::json::object();
  if (!from.is_object()) return out;
  for (const char* key : keys) {
    if (from.contains(key)) out[key] = from[key];
  }
  return out;
}

// A user record of the login screens: the site's profile values under the record's own names;
// nothing when the profile lacks one of them (an error answer).
std::optional<nlohmann::json> userRecord(const nlohmann::json& profile, const char* nameKey, const char* headerKey,
                                         const std::string& uid) {
  // contains has to come first: reading a missing key of a const JSON object is undefined
  // behaviour. The profile must already be known to be an object.
  for (const char* key : {nameKey, "gender", headerKey}) {
    if (!profile.contains(key) || profile[key].is_null()) return std::nullopt;
  }
  // Only the names are unified: Weibo's profile_image_url and QQ's figureurl_qq_2 both become
  // header. The values, gender included, are copied unchanged.
  return nlohmann::json{
      {"name", profile[nameKey]}, {"gender", profile["gender"]}, {"header", profile[headerKey]}, {"uid", uid}};
}

std::string webSite() {
  return kit::Settings::shared().string("web_site").value_or("");
}

}  // namespace

std::shared_ptr<VZWXLoginService> VZSnsModel::wxLoginService() {
  vzservices::madeOnce(wxLoginService_);
  return wxLoginService_;
}

// Calls the delegate directly on the current thread, while report moves its call to the main
// thread.
void VZSnsModel::reportLoginFailed(int64_t site, const nlohmann::json& object) {
  if (auto d = delegate()) d->onLoginInFailed(site, object);
}

// ---- WeChat ----

void VZSnsModel::onWXLogin() {
  // Allows one refresh round per sign-in. The repeat after a refresh calls sendWXAuthorization and
  // not this method, since resetting the count there could make a failing check go round without
  // end.
  wxRetriesLeft_ = 1;
  sendWXAuthorization();
}

void VZSnsModel::sendWXAuthorization() {
  auto request = std::make_shared<SendAuthReq>();
  request->scope = "snsapi_userinfo";
  // Stored before the request leaves, because onResp compares the answer with it. A second request
  // overwrites the value, so a late answer to the first one is refused.
  wxState_ = freshState();
  request->state = wxState_;
  WXApi::sendReq(request);
}

// WeChat delivers payment, share and authorization answers through this one callback, so the
// answer's class decides where it goes.
void VZSnsModel::onResp(const BaseResp& resp) {
  if (dynamic_cast<const PayResp*>(&resp)) {
    VZPayModel::shareInstance()->reportWeChatPayResult(resp.errCode);
    return;
  }
  if (dynamic_cast<const SendMessageToWXResp*>(&resp)) {
    // Both values are copied out because the closure may run after the response is gone. Every
    // share answer reaches onShareCallBack, but only one of type 0 is also reported as success or
    // failure.
    const int64_t code = resp.errCode;
    const bool reportsShare = resp.type == 0;
    report([code, reportsShare](VZResultDelegate& d) {
      d.onShareCallBack(kSiteWeChat, code);
      if (!reportsShare) return;
      if (code == WXSuccess) {
        d.evalutionShareSuccess();
      } else {
        d.evalutionShareFail();
      }
    });
    return;
  }
  const auto* auth = dynamic_cast<const SendAuthResp*>(&resp);
  if (!auth) return;
  // The empty test refuses an answer when no authorization is pending; without it, an answer with
  // an empty state would match the cleared value.
  if (auth->errCode != WXSuccess || wxState_.empty() || auth->state != wxState_) {
    reportLoginFailed(kSiteWeChat, nullptr);
    return;
  }
  // Cleared once matched, so the same answer cannot start a second sign-in.
  wxState_.clear();
  // An answer without a usable code, or a token answer without the token (WeChat's error), is a
  // failed sign-in the page shows, not one that ends unseen.
  if (auth->code.size() < 2) {
    reportLoginFailed(kSiteWeChat, nullptr);
    return;
  }
  auto self = weakSelf<VZSnsModel>();
  wxLoginService()->getWXAccessToken(
      {{"code", auth->code}},
      [self](const std::string&, const nlohmann::json& answer) {
        auto model = self.lock();
        if (!model) return;
        if (answer.is_object() && answer.size() > 1 && answer.contains("access_token") && answer.contains("openid")) {
          model->checkWXAccesstoken(answer);
        } else {
          model->reportLoginFailed(kSiteWeChat, nullptr);
        }
      },
      [self](const std::optional<kit::Error>&, const nlohmann::json&) {
        if (auto model = self.lock()) model->reportLoginFailed(kSiteWeChat, nullptr);
      });
}

void VZSnsModel::checkWXAccesstoken(const nlohmann::json& tokenAnswer) {
  auto self = weakSelf<VZSnsModel>();
  wxLoginService()->getCheckWXAccessToken(
      pick(tokenAnswer, {"access_token", "openid"}),
      [self, tokenAnswer](const std::string&, const nlohmann::json& answer) {
        auto model = self.lock();
        if (!model) return;
        std::optional<std::string> code;
        // Taken as text, so the comparison below does not depend on how the answer writes the
        // code. A missing errcode leaves no value, which differs from "0" and counts as a failed
        // check.
        if (answer.is_object() && answer.contains("errcode")) code = lq::convert::textOf(answer["errcode"]);
        if (code == "0") {
          model->WXLogin(tokenAnswer);
        } else if (model->wxRetriesLeft_ > 0) {
          // Lowered before the refresh starts: the first failed check takes the count from 1 to 0
          // and repeats the authorization, the second finds 0 and reports the failure.
          --model->wxRetriesLeft_;
          model->refreshWXToken(tokenAnswer);
        } else {
          model->reportLoginFailed(kSiteWeChat, nullptr);
        }
      },
      [self](const std::optional<kit::Error>&, const nlohmann::json&) {
        if (auto model = self.lock()) model->reportLoginFailed(kSiteWeChat, nullptr);
      });
}

void VZSnsModel::refreshWXToken(const nlohmann::json& tokenAnswer) {
  if (!tokenAnswer.contains("refresh_token")) return;
  auto self = weakSelf<VZSnsModel>();
  // The refreshed token itself is not used. Success starts a new authorization, whose answer
  // returns through onResp with a new code and runs the chain again from there.
  wxLoginService()->getWXRefreshAccessToken(
      {{"refresh_token", tokenAnswer["refresh_token"]}},
      [self](const std::string&, const nlohmann::json&) {
        if (auto model = self.lock()) model->sendWXAuthorization();
      },
      [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

void VZSnsModel::WXLogin(const nlohmann::json& tokenAnswer) {
  auto self = weakSelf<VZSnsModel>();
  wxLoginService()->getWXUserInfo(
      pick(tokenAnswer, {"openid", "access_token"}),
      [self](const std::string&, const nlohmann::json& answer) {
        auto model = self.lock();
        if (!model) return;
        // The profile is not turned into a userRecord here, so the delegate has to read WeChat's
        // own field names.
        if (auto d = model->delegate()) d->onGetUserInfo(answer);
      },
      [self](const std::optional<kit::Error>&, const nlohmann::json&) {
        if (auto model = self.lock()) model->reportLoginFailed(kSiteWeChat, nullptr);
      });
}

// ---- QQ and Weibo ----

void VZSnsModel::initSnsEngineWithSupportSite(int64_t site, bool whetherOpenAuthPage) {
  if (site == kSiteQQ) {
    // Redirect address and stored session are set up only for a newly made engine; an existing one
    // keeps the session it has.
    if (!tencentOAuth_) {
      makeQQEngine();
      tencentOAuth_->setRedirectURI("www.qq.com");
      // Signing in on the authorization page brings a new session, so the stored one is loaded
      // only when no page is going to open.
      if (!whetherOpenAuthPage) restoreQQSession();
    }
    if (whetherOpenAuthPage) openAuthPage(kSiteQQ);
    return;
  }
  if (site != kSiteWeibo) return;
  auto session = GlobalDataModel::sharedInstance();
  // An existing binding is ended before a new one is requested. The logout needs the old token and
  // therefore comes before the token is cleared, and archive follows once all values are changed.
  if (session->isShareToSina()) {
    WeiboSDK::logOutWithToken(session->weiboToken().value_or(""),
                              std::dynamic_pointer_cast<WeiboSDKDelegate>(self<VZSnsModel>()), "sinaLoginOut");
    session->setWeiboToken(std::nullopt);
    // The social id of a signed-in user belongs to the login it came with; a binding keeps it.
    if (!session->isLogin()) session->setThirdUserId(std::nullopt);
    session->setIsShareToSina(false);
    session->archive();
  }
  // For Weibo the authorization is requested whatever whetherOpenAuthPage says.
  auto request = std::make_shared<WBAuthorizeRequest>();
  request->redirectURI = webSite() + "/adj/callback";
  request->scope = "all";
  WeiboSDK::sendRequest(request);
}

// Returns true only if QQ has a valid session right now. Otherwise it opens the QQ page and
// returns false, and the outcome arrives later in tencentDidLogin or tencentDidNotLogin. For Weibo
// it returns false even though an authorization was started.
bool VZSnsModel::initSnsEngineWithSupportSite(int64_t site) {
  initSnsEngineWithSupportSite(site, false);
  if (site != kSiteQQ) return false;
  if (tencentOAuth_ && tencentOAuth_->isSessionValid()) return true;
  openAuthPage(kSiteQQ);
  return false;
}

void VZSnsModel::restoreQQSession() {
  // A value that is missing or of the wrong type becomes empty, which getSnsData and
  // saveSiteTokenData treat as not known. The expiry below uses 0 in the same way.
  auto text = [](const char* name) -> std::string {
    auto value = CHKeychain::loadPropertyDataWithPropertyName(name);
    return value && value->is_string() ? value->get<std::string>() : std::string();
  };
  tencentOAuth_->openId = text(kQQUidKey);
  tencentOAuth_->accessToken = text(kQQTokenKey);
  auto expiry = CHKeychain::loadPropertyDataWithPropertyName(kQQExpiryKey);
  tencentOAuth_->expirationDate = expiry && expiry->is_number() ? expiry->get<double>() : 0;
}

void VZSnsModel::saveSiteTokenData(const std::shared_ptr<VZSnsData>& data) {
  if (!data) return;
  // The sync mark is set for every site; the keychain part below concerns QQ alone and needs an
  // engine.
  data->isSync = true;
  data->updateSyncStatus(true);
  if (data->site != kSiteQQ || !tencentOAuth_) return;
  // Token and expiry are stored only from a valid session, so an expired one does not overwrite
  // stored values. The open id is stored regardless, unless it is empty.
  if (tencentOAuth_->isSessionValid()) {
    if (!tencentOAuth_->accessToken.empty())
      CHKeychain::saveUserDataWithPropertyName(kQQTokenKey, tencentOAuth_->accessToken);
    if (tencentOAuth_->expirationDate > 0)
      CHKeychain::saveUserDataWithPropertyName(kQQExpiryKey, tencentOAuth_->expirationDate);
  }
  if (!tencentOAuth_->openId.empty()) CHKeychain::saveUserDataWithPropertyName(kQQUidKey, tencentOAuth_->openId);
}

void VZSnsModel::openAuthPage(int64_t site) {
  if (site == kSiteQQ && tencentOAuth_) tencentOAuth_->authorize({"get_info", "get_user_info", "get_simple_userinfo"});
}

void VZSnsModel::tencentDidLogin() {
  GlobalDataModel::sharedInstance()->setIsShareToQQ(true);
  MobClick::event("qqLogin");
  // The binding flag lasts for the authorization it was set for.
  const bool bindingOnly = isOauthSina_;
  isOauthSina_ = false;
  // A login made for binding marks QQ as connected but asks for no profile, so no onLoginInSuccess
  // follows from it.
  if (tencentOAuth_ && tencentOAuth_->isSessionValid() && !bindingOnly) tencentOAuth_->getUserInfo();
}

void VZSnsModel::tencentDidNotLogin(bool cancelled) {
  // Cleared on cancel and failure too; otherwise the next real sign-in would be taken for a
  // binding and its profile never requested.
  isOauthSina_ = false;
  if (cancelled) {
    report([](VZResultDelegate& d) { d.onCancel(kSiteQQ); });
    return;
  }
  reportLoginFailed(kSiteQQ, "登录失败，请重新登录");
}

void VZSnsModel::tencentDidLogout() {
  // Removes everything saveSiteTokenData stored, so the next restoreQQSession finds no session.
  for (const char* name : {kQQTokenKey, kQQExpiryKey, kQQUidKey}) CHKeychain::deletePropertyDataWithPropertyName(name);
  GlobalDataModel::sharedInstance()->setIsShareToQQ(false);
  loginOutSite(kSiteQQ);
}

void VZSnsModel::loginOutSite(int64_t site) {
  report([site](VZResultDelegate& d) { d.onLoginOut(site); });
}

void VZSnsModel::onCancle() {
  report([](VZResultDelegate& d) { d.onCancel(kSiteWeibo); });
}

void VZSnsModel::getUserInfoResponse(const std::string& jsonResponse) {
  if (!tencentOAuth_) return;
  // An answer that is no profile (not JSON, or a bare status) fails the sign-in as a profile
  // without its values does.
  auto answer = nlohmann::json::parse(jsonResponse, nullptr, false);
  auto record = answer.is_object() && answer.size() >= 2
                    ? userRecord(answer, "nickname", "figureurl_qq_2", tencentOAuth_->openId)
                    : std::nullopt;
  if (!record) {
    reportLoginFailed(kSiteQQ, nullptr);
    return;
  }
  report([record = std::move(*record)](VZResultDelegate& d) { d.onLoginInSuccess(kSiteQQ, record); });
}

void VZSnsModel::didReceiveWeiboResponse(const WBBaseResponse& response) {
  // Weibo delivers share and authorization answers through the same callback; a share answer ends
  // here and never touches the login state.
  if (dynamic_cast<const WBSendMessageToWeiboResponse*>(&response)) {
    const bool shared = response.statusCode == 0;
    report([shared](VZResultDelegate& d) {
      if (shared) {
        d.evalutionShareSuccess();
      } else {
        d.evalutionShareFail();
      }
    });
    return;
  }
  const auto* auth = dynamic_cast<const WBAuthorizeResponse*>(&response);
  if (!auth) return;
  // A cancel or a refusal at Weibo binds nothing: the switch that asked goes back off.
  if (auth->userID.empty() || auth->accessToken.empty()) {
    onCancle();
    return;
  }
  // The binding is stored before the profile is requested, because request() later reads the user
  // id from the session. A signed-in user keeps the id of the login, so only a user without one
  // gets the Weibo id.
  auto session = GlobalDataModel::sharedInstance();
  session->setIsShareToSina(true);
  session->setWeiboToken(auth->accessToken);
  if (!session->isLogin()) session->setThirdUserId(auth->userID);
  session->archive();
  const std::string host = kit::Settings::shared().string("weibo_api_host").value_or("");
  WBHttpRequest::requestWithAccessToken(auth->accessToken, host + "2/users/show.json", "GET",
                                        {{"access_token", auth->accessToken}, {"uid", auth->userID}},
                                        std::dynamic_pointer_cast<WBHttpRequestDelegate>(self<VZSnsModel>()),
                                        kWeiboProfileTag);
}

void VZSnsModel::request(WBHttpRequest& request, const std::string& dataResult) {
  if (request.tag() != kWeiboProfileTag) return;
  auto session = GlobalDataModel::sharedInstance();
  // A signed-in user was only binding Weibo, so the profile is dropped and no second login is
  // reported.
  if (session->isLogin()) return;
  auto answer = nlohmann::json::parse(dataResult, nullptr, false);
  auto record = answer.is_object()
                    ? userRecord(answer, "name", "profile_image_url", session->thirdUserId().value_or(""))
                    : std::nullopt;
  if (!record) {
    reportLoginFailed(kSiteWeibo, nullptr);
    return;
  }
  report([record = std::move(*record)](VZResultDelegate& d) { d.onLoginInSuccess(kSiteWeibo, record); });
}

void VZSnsModel::request(WBHttpRequest&, const kit::Error&) {}

void VZSnsModel::loginOut(int64_t site) {
  if (site == kSiteWeibo) {
    const auto token = GlobalDataModel::sharedInstance()->weiboToken();
    if (token && !token->empty())
      WeiboSDK::logOutWithToken(*token, std::dynamic_pointer_cast<WeiboSDKDelegate>(self<VZSnsModel>()), "Sina");
  } else if (site == kSiteQQ && tencentOAuth_) {
    tencentOAuth_->logout(std::dynamic_pointer_cast<TencentSessionDelegate>(self<VZSnsModel>()));
    // Dropping the engine also drops the session in memory, and the next
    // initSnsEngineWithSupportSite for QQ makes a new one.
    tencentOAuth_.reset();
  }
}
