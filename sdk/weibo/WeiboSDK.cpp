#include "weibo/WeiboSDK.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "common/DevChannel.h"
#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace {

struct WeiboState {
  std::mutex mu;
  bool installed = false;
  bool acceptsURLs = false;
  std::shared_ptr<WBBaseResponse> response;
  std::vector<std::shared_ptr<WBBaseRequest>> sent;
  std::optional<std::string> httpResult;
  // The answer of the desktop's sheet, waiting for the link that carries it back.
  std::string deskLink;
  std::shared_ptr<WBBaseResponse> deskResponse;
};

WeiboState& state() {
  return *kit::Singleton<WeiboState>::get();
}

// The tokens the desk's sheet hands out.
constexpr const char* kDeskTokenPrefix = "devweibo-token-";

void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("WeiboSDK", op, std::move(args));
}

// Weibo's status codes of an outcome: 0 done, -1 cancelled by the user, -2 failed.
int statusOf(devchannel::Outcome outcome) {
  return outcome == devchannel::Outcome::Success ? 0 : outcome == devchannel::Outcome::Cancel ? -1 : -2;
}

// Weibo returns to the application through a link; the response it carries is handed to the
// delegate of the application's handleOpenURL.
void answerThroughLink(std::shared_ptr<WBBaseResponse> response) {
  static int answers = 0;
  std::string link;
  {
    std::lock_guard lock(state().mu);
    link = "wbdev://response?id=" + std::to_string(++answers);
    state().deskLink = link;
    state().deskResponse = std::move(response);
  }
  devchannel::returnToApp(link, "com.sina.weibo");
}

// The desktop's sheet of a message sent to Weibo: its picture and its text; the outcome comes back
// through a link, as Weibo's does.
void shareAtDesk(const WBSendMessageToWeiboRequest& request) {
  std::string message = "分享到微博";
  devchannel::SharedPicture picture;
  if (request.message) {
    if (!request.message->text.empty()) message += "\n" + request.message->text;
    if (request.message->imageObject) picture.data = request.message->imageObject->imageData;
  }
  devchannel::showShareSheet(WeiboSDK::kDeskChannel, message, picture, [](devchannel::Outcome outcome) {
    auto response = std::make_shared<WBSendMessageToWeiboResponse>();
    response->statusCode = statusOf(outcome);
    answerThroughLink(response);
  });
}

// The desktop's sheet of an authorization: the development account, and what Weibo answers for
// it (its user id and a token of the desk, which the desk's open API knows; nothing but the status
// for a refusal or a cancel).
void signInAtDesk() {
  devchannel::showSheet(WeiboSDK::kDeskChannel,
                        std::string("甲漆坊申请使用你的微博账号登录\n账号：") + WeiboSDK::kDeskUserName,
                        {{"授权", devchannel::Outcome::Success},
                         {"拒绝", devchannel::Outcome::Failure},
                         {"取消", devchannel::Outcome::Cancel}},
                        [](devchannel::Outcome outcome) {
                          auto response = std::make_shared<WBAuthorizeResponse>();
                          response->statusCode = statusOf(outcome);
                          if (outcome == devchannel::Outcome::Success) {
                            static int tokens = 0;
                            response->userID = WeiboSDK::kDeskUserId;
                            response->accessToken = kDeskTokenPrefix + std::to_string(++tokens);
                          }
                          answerThroughLink(response);
                        });
}

// What the desk's open API answers for a request: the development account's profile for
// "users/show.json" with a token of the desk, Weibo's error for any other; nothing when the desk
// is not asked (no host, a test's answer, or a token that is not the desk's).
std::optional<std::string> deskAnswer(const std::string& accessToken, const std::string& url) {
  if (!devchannel::host() || accessToken.rfind(kDeskTokenPrefix, 0) != 0) return std::nullopt;
  const std::string show = "2/users/show.json";
  if (url.size() < show.size() || url.compare(url.size() - show.size(), show.size(), show) != 0)
    return nlohmann::json{{"error", "unsupported api"}, {"error_code", 10014}}.dump();
  return nlohmann::json{{"id", std::stoll(WeiboSDK::kDeskUserId)},
                        {"idstr", WeiboSDK::kDeskUserId},
                        {"name", WeiboSDK::kDeskUserName},
                        {"screen_name", WeiboSDK::kDeskUserName},
                        {"gender", "f"},
                        {"profile_image_url", ""}}
      .dump();
}

}  // namespace

std::shared_ptr<WBSendMessageToWeiboRequest> WBSendMessageToWeiboRequest::requestWithMessage(
    std::shared_ptr<WBMessageObject> message) {
  auto r = std::make_shared<WBSendMessageToWeiboRequest>();
  r->message = std::move(message);
  return r;
}

bool WeiboSDK::registerApp(const std::string& appKey) {
  rec("registerApp", {appKey});
  return true;
}

bool WeiboSDK::handleOpenURL(const std::string& url, const std::shared_ptr<WeiboSDKDelegate>& delegate) {
  rec("handleOpenURL", {url});
  bool accepts;
  std::shared_ptr<WBBaseResponse> response;
  {
    std::lock_guard lock(state().mu);
    if (state().deskResponse && url == state().deskLink) {
      response = std::move(state().deskResponse);
      state().deskLink.clear();
    }
  }
  if (response) {
    if (delegate) delegate->didReceiveWeiboResponse(*response);
    return true;
  }
  {
    std::lock_guard lock(state().mu);
    accepts = state().acceptsURLs;
    response = state().response;
  }
  if (accepts && response && delegate) delegate->didReceiveWeiboResponse(*response);
  return accepts;
}

bool WeiboSDK::isWeiboAppInstalled() {
  rec("isWeiboAppInstalled");
  std::lock_guard lock(state().mu);
  return state().installed;
}

bool WeiboSDK::sendRequest(const std::shared_ptr<WBBaseRequest>& request) {
  std::string what = "(null)";
  if (auto* m = dynamic_cast<const WBSendMessageToWeiboRequest*>(request.get())) {
    what = "WBSendMessageToWeiboRequest text=" + (m->message ? m->message->text : std::string());
  } else if (auto* a = dynamic_cast<const WBAuthorizeRequest*>(request.get())) {
    what = "WBAuthorizeRequest redirectURI=" + a->redirectURI + " scope=" + a->scope;
  } else if (request) {
    what = "WBBaseRequest";
  }
  rec("sendRequest", {what});
  {
    std::lock_guard lock(state().mu);
    state().sent.push_back(request);
  }
  if (!devchannel::host()) return true;
  if (auto* m = dynamic_cast<const WBSendMessageToWeiboRequest*>(request.get())) {
    shareAtDesk(*m);
  } else if (dynamic_cast<const WBAuthorizeRequest*>(request.get())) {
    signInAtDesk();
  }
  return true;
}

void WeiboSDK::logOutWithToken(const std::string& token, const std::shared_ptr<WeiboSDKDelegate>&,
                               const std::string& tag) {
  rec("logOutWithToken", {token, tag});
}

void WeiboSDK::setInstalledForTests(bool installed) {
  std::lock_guard lock(state().mu);
  state().installed = installed;
}

void WeiboSDK::setHandlesURLsForTests(bool accepts, std::shared_ptr<WBBaseResponse> response) {
  std::lock_guard lock(state().mu);
  state().acceptsURLs = accepts;
  state().response = std::move(response);
}

std::vector<std::shared_ptr<WBBaseRequest>> WeiboSDK::sentRequestsForTests() {
  std::lock_guard lock(state().mu);
  return state().sent;
}

std::shared_ptr<WBHttpRequest> WBHttpRequest::requestWithAccessToken(
    const std::string& accessToken, const std::string& url, const std::string& httpMethod, const nlohmann::json& params,
    std::weak_ptr<WBHttpRequestDelegate> delegate, const std::string& tag) {
  SDKCallLog::shared().record(
      "WBHttpRequest", "requestWithAccessToken",
      {accessToken, url, httpMethod, params.is_null() ? std::string("(null)") : params.dump(), tag});
  auto request = kit::make<WBHttpRequest>();
  request->tag_ = tag;
  request->url_ = url;
  std::optional<std::string> body;
  {
    std::lock_guard lock(state().mu);
    body = state().httpResult;
  }
  if (!body) body = deskAnswer(accessToken, url);
  kit::RunLoop::main().post([request, delegate = std::move(delegate), body] {
    auto d = delegate.lock();
    if (!d) return;
    if (body) {
      d->request(*request, *body);
    } else {
      d->request(*request, kit::Error{"com.sina.weibo.sdk", -1});
    }
  });
  return request;
}

void WBHttpRequest::setResultForTests(std::optional<std::string> body) {
  std::lock_guard lock(state().mu);
  state().httpResult = std::move(body);
}
