#include "tencent/QQApiInterface.h"

#include <mutex>

#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "tencent/TencentOAuth.h"

namespace {

struct QQState {
  std::mutex mu;
  bool installed = false;
  bool acceptsURLs = false;
  bool oauthAcceptsURLs = false;
  std::shared_ptr<QQBaseResp> response;
  int sendResult = EQQAPISENDSUCESS;
  std::vector<std::shared_ptr<QQBaseReq>> sent;
  TencentOAuth::Authorization authorization = TencentOAuth::Authorization::LoggedIn;
  std::string openId = "qq-open-id";
  std::optional<std::string> userInfo;
};

QQState& state() {
  return *kit::Singleton<QQState>::get();
}

void rec(const char* sdk, const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record(sdk, op, std::move(args));
}

std::string describe(const std::shared_ptr<QQBaseReq>& req) {
  if (auto* m = dynamic_cast<const SendMessageToQQReq*>(req.get())) {
    std::string s = "SendMessageToQQReq";
    if (m->message) s += " title=" + m->message->title + " description=" + m->message->description;
    if (auto* n = dynamic_cast<const QQApiNewsObject*>(m->message.get())) s += " url=" + n->url;
    return s;
  }
  return req ? "QQBaseReq" : "(null)";
}

}  // namespace

std::shared_ptr<SendMessageToQQReq> SendMessageToQQReq::reqWithContent(std::shared_ptr<QQApiObject> content) {
  auto r = std::make_shared<SendMessageToQQReq>();
  r->message = std::move(content);
  return r;
}

bool QQApiInterface::handleOpenURL(const std::string& url, const std::shared_ptr<QQApiInterfaceDelegate>& delegate) {
  rec("QQApiInterface", "handleOpenURL", {url});
  bool accepts;
  std::shared_ptr<QQBaseResp> response;
  {
    std::lock_guard lock(state().mu);
    accepts = state().acceptsURLs;
    response = state().response;
  }
  if (accepts && response && delegate) delegate->onResp(*response);
  return accepts;
}

int QQApiInterface::sendReq(const std::shared_ptr<QQBaseReq>& req) {
  rec("QQApiInterface", "sendReq", {describe(req)});
  std::lock_guard lock(state().mu);
  state().sent.push_back(req);
  return state().sendResult;
}

int QQApiInterface::SendReqToQZone(const std::shared_ptr<QQBaseReq>& req) {
  rec("QQApiInterface", "SendReqToQZone", {describe(req)});
  std::lock_guard lock(state().mu);
  state().sent.push_back(req);
  return state().sendResult;
}

bool QQApiInterface::isQQInstalled() {
  rec("QQApiInterface", "isQQInstalled");
  std::lock_guard lock(state().mu);
  return state().installed;
}

void QQApiInterface::setInstalledForTests(bool installed) {
  std::lock_guard lock(state().mu);
  state().installed = installed;
}

void QQApiInterface::setHandlesURLsForTests(bool accepts, std::shared_ptr<QQBaseResp> response) {
  std::lock_guard lock(state().mu);
  state().acceptsURLs = accepts;
  state().response = std::move(response);
}

void QQApiInterface::setSendResultForTests(int code) {
  std::lock_guard lock(state().mu);
  state().sendResult = code;
}

std::vector<std::shared_ptr<QQBaseReq>> QQApiInterface::sentRequestsForTests() {
  std::lock_guard lock(state().mu);
  return state().sent;
}

bool TencentOAuth::HandleOpenURL(const std::string& url) {
  rec("TencentOAuth", "HandleOpenURL", {url});
  std::lock_guard lock(state().mu);
  return state().oauthAcceptsURLs;
}

void TencentOAuth::setHandlesURLsForTests(bool accepts) {
  std::lock_guard lock(state().mu);
  state().oauthAcceptsURLs = accepts;
}

void TencentOAuth::initWithAppId(const std::string& appId, std::weak_ptr<TencentSessionDelegate> delegate) {
  rec("TencentOAuth", "initWithAppId", {appId});
  appId_ = appId;
  delegate_ = std::move(delegate);
}

bool TencentOAuth::authorize(const std::vector<std::string>& permissions) {
  std::vector<std::string> args = permissions;
  rec("TencentOAuth", "authorize", std::move(args));
  Authorization outcome;
  std::string openId;
  {
    std::lock_guard lock(state().mu);
    outcome = state().authorization;
    openId = state().openId;
  }
  auto self = this->self<TencentOAuth>();
  kit::RunLoop::main().post([self, outcome, openId] {
    auto delegate = self->delegate_.lock();
    if (!delegate) return;
    if (outcome == Authorization::LoggedIn) {
      self->openId = openId;
      self->accessToken = "qq-access-token";
      self->expirationDate = 7776000;
      delegate->tencentDidLogin();
    } else {
      delegate->tencentDidNotLogin(outcome == Authorization::Cancelled);
    }
  });
  return true;
}

bool TencentOAuth::getUserInfo() {
  rec("TencentOAuth", "getUserInfo");
  std::optional<std::string> info;
  {
    std::lock_guard lock(state().mu);
    info = state().userInfo;
  }
  if (!info) return true;
  auto self = this->self<TencentOAuth>();
  kit::RunLoop::main().post([self, info] {
    if (auto delegate = self->delegate_.lock()) delegate->getUserInfoResponse(*info);
  });
  return true;
}

void TencentOAuth::setAuthorizationForTests(Authorization outcome, const std::string& openId) {
  std::lock_guard lock(state().mu);
  state().authorization = outcome;
  state().openId = openId;
}

void TencentOAuth::setUserInfoForTests(std::optional<std::string> jsonResponse) {
  std::lock_guard lock(state().mu);
  state().userInfo = std::move(jsonResponse);
}

void TencentOAuth::logout(const std::shared_ptr<TencentSessionDelegate>& delegate) {
  rec("TencentOAuth", "logout");
  std::weak_ptr<TencentSessionDelegate> weak = delegate;
  kit::RunLoop::main().post([weak] {
    if (auto d = weak.lock()) d->tencentDidLogout();
  });
}
