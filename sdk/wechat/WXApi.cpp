#include "wechat/WXApi.h"

#include <mutex>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

namespace {

struct WXApiState {
  std::mutex mu;
  std::string appId;
  bool installed = false;
  bool supportsApi = true;
  bool acceptsURLs = false;
  std::shared_ptr<BaseResp> response;
  bool sendResult = true;
  std::vector<std::shared_ptr<BaseReq>> sent;
};

WXApiState& state() {
  return *kit::Singleton<WXApiState>::get();
}

void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("WXApi", op, std::move(args));
}

std::string describe(const BaseReq& req) {
  if (auto* m = dynamic_cast<const SendMessageToWXReq*>(&req)) {
    std::string s = "SendMessageToWXReq scene=" + std::to_string(m->scene);
    if (m->bText) return s + " text=" + m->text;
    if (m->message) {
      s += " title=" + m->message->title + " description=" + m->message->description;
      if (auto* w = dynamic_cast<const WXWebpageObject*>(m->message->mediaObject.get())) s += " url=" + w->webpageUrl;
    }
    return s;
  }
  if (auto* a = dynamic_cast<const SendAuthReq*>(&req)) return "SendAuthReq scope=" + a->scope + " state=" + a->state;
  if (auto* p = dynamic_cast<const PayReq*>(&req)) return "PayReq prepayId=" + p->prepayId;
  return "BaseReq";
}

}  // namespace

bool WXApi::registerApp(const std::string& appId) {
  rec("registerApp", {appId});
  std::lock_guard lock(state().mu);
  state().appId = appId;
  return true;
}

bool WXApi::handleOpenURL(const std::string& url, const std::shared_ptr<WXApiDelegate>& delegate) {
  rec("handleOpenURL", {url});
  bool accepts;
  std::shared_ptr<BaseResp> response;
  {
    std::lock_guard lock(state().mu);
    accepts = state().acceptsURLs;
    response = state().response;
  }
  if (accepts && response && delegate) delegate->onResp(*response);
  return accepts;
}

bool WXApi::isWXAppInstalled() {
  rec("isWXAppInstalled");
  std::lock_guard lock(state().mu);
  return state().installed;
}

bool WXApi::isWXAppSupportApi() {
  rec("isWXAppSupportApi");
  std::lock_guard lock(state().mu);
  return state().installed && state().supportsApi;
}

std::string WXApi::getWXAppInstallUrl() {
  rec("getWXAppInstallUrl");
  return "https://weixin.example/download";
}

bool WXApi::sendReq(const std::shared_ptr<BaseReq>& req) {
  rec("sendReq", {req ? describe(*req) : std::string("(null)")});
  std::lock_guard lock(state().mu);
  state().sent.push_back(req);
  return state().sendResult;
}

void WXApi::setInstalledForTests(bool installed) {
  std::lock_guard lock(state().mu);
  state().installed = installed;
}

void WXApi::setSupportsApiForTests(bool supports) {
  std::lock_guard lock(state().mu);
  state().supportsApi = supports;
}

void WXApi::setHandlesURLsForTests(bool accepts, std::shared_ptr<BaseResp> response) {
  std::lock_guard lock(state().mu);
  state().acceptsURLs = accepts;
  state().response = std::move(response);
}

void WXApi::setSendReqResultForTests(bool result) {
  std::lock_guard lock(state().mu);
  state().sendResult = result;
}

std::vector<std::shared_ptr<BaseReq>> WXApi::sentRequestsForTests() {
  std::lock_guard lock(state().mu);
  return state().sent;
}

std::string WXApi::registeredAppIdForTests() {
  std::lock_guard lock(state().mu);
  return state().appId;
}
