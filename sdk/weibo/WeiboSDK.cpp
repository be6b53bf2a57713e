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

void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("WeiboSDK", op, std::move(args));
}

// The desktop's sheet of a message sent to Weibo: its text and whether a picture goes with it; the
// outcome comes back through a link, as Weibo's does (statusCode 0 sent, -1 cancelled, -2 failed).
void shareAtDesk(const WBSendMessageToWeiboRequest& request) {
  std::string message = "分享到微博";
  if (request.message) {
    if (!request.message->text.empty()) message += "\n" + request.message->text;
    if (request.message->imageObject) message += "\n[图片]";
  }
  devchannel::showShareSheet(WeiboSDK::kDeskChannel, message, [](devchannel::Outcome outcome) {
    auto response = std::make_shared<WBSendMessageToWeiboResponse>();
    response->statusCode = outcome == devchannel::Outcome::Success  ? 0
                           : outcome == devchannel::Outcome::Cancel ? -1
                                                                    : -2;
    static int answers = 0;
    const std::string link = "wbdev://response?id=" + std::to_string(++answers);
    {
      std::lock_guard lock(state().mu);
      state().deskLink = link;
      state().deskResponse = response;
    }
    devchannel::returnToApp(link, "com.sina.weibo");
  });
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
  if (auto* m = dynamic_cast<const WBSendMessageToWeiboRequest*>(request.get()); m && devchannel::host())
    shareAtDesk(*m);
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
