/*
 * Answers WeChat calls from values set by a test or, with a desktop host, from a sheet the user
 * answers. sendReq logs and stores the request, then shows the sheet that fits its type. The
 * chosen outcome becomes a response kept in the shared state beside a link, and handleOpenURL must
 * be given that same link to deliver it. Other links get the scripted answer. The mutex is
 * released before sheets, links or delegates are called, since these may lead back into WXApi.
 */
#include "wechat/WXApi.h"

#include <mutex>

#include "common/DevChannel.h"
#include "common/SDKCallLog.h"
#include "kit/core/Money.h"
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
  // The answer of the desktop's sheet, waiting for the link that carries it back.
  std::string deskLink;
  // There is one slot, read and written together with deskLink under mu: a newer answer replaces
  // one not yet collected.
  std::shared_ptr<BaseResp> deskResponse;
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
    // A text message ends here, so a title or url is left out even if message is set. Without
    // bText, scene 1, title "A" and description "B" give "SendMessageToWXReq scene=1 title=A
    // description=B".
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

using devchannel::Outcome;

// WeChat returns to the application through a link of the registered application id; the response
// it carries is handed to the delegate of the application's handleOpenURL.
void answerThroughLink(const std::string& path, std::shared_ptr<BaseResp> response) {
  std::string link;
  {
    std::lock_guard lock(state().mu);
    link = (state().appId.empty() ? std::string("wxdev") : state().appId) + "://" + path;
    state().deskLink = link;
    state().deskResponse = std::move(response);
  }
  // Needs the response stored and the lock released first: if the link comes straight back,
  // handleOpenURL must find the response and take the same non-recursive mutex.
  devchannel::returnToApp(link, "com.tencent.xin");
}

std::shared_ptr<BaseResp> payResponse(int errCode) {
  auto resp = std::make_shared<PayResp>();
  resp->errCode = errCode;
  resp->type = 5;
  return resp;
}

void answerPay(int errCode) {
  // The code goes into both the link and the response object; handleOpenURL compares the link as a
  // whole and does not parse the code out of it.
  answerThroughLink("pay/?returnKey=&ret=" + std::to_string(errCode), payResponse(errCode));
}

void payAtDesk(const std::shared_ptr<devchannel::Host>& host, const PayReq& req) {
  // The order arrives in a callback, so the sheet waits for it; capturing host by value keeps the
  // host alive until then.
  host->orderOfPrepay(req.prepayId, [host](std::optional<devchannel::Order> order) {
    if (!order) {
      devchannel::showSheet(WXApi::kDeskPayChannel, "订单不存在或已支付", {{"返回", Outcome::Failure}},
                            [](Outcome) { answerPay(-1); });
      return;
    }
    const std::string message =
        order->title + "\n订单号：" + order->orderId + "\n￥" + kit::money::yuanOfFen(order->fen);
    devchannel::showSheet(WXApi::kDeskPayChannel, message,
                          {{"立即支付", Outcome::Success}, {"支付失败", Outcome::Failure}, {"取消", Outcome::Cancel}},
                          [host, order = *order](Outcome outcome) {
                            // Cancel and failure answer at once, so settle is reached only for a
                            // confirmed payment.
                            if (outcome == Outcome::Cancel) return answerPay(WXErrCodeUserCancel);
                            if (outcome == Outcome::Failure) return answerPay(-1);
                            // A notice without an answer leaves the payment made in WeChat: as
                            // WeChat itself, the sheet reports it made, and the application's
                            // check with the service tells whether the service has it.
                            host->settle("weixin", order, [](devchannel::Settlement settlement, const std::string&) {
                              answerPay(settlement == devchannel::Settlement::Refused ? -1 : WXSuccess);
                            });
                          });
  });
}

void signInAtDesk(const SendAuthReq& req) {
  // Copied because the sheet may be answered after req is gone. The name hides the state()
  // function in this scope; the shared state is reached through answerThroughLink.
  const std::string state = req.state;
  devchannel::showSheet(
      WXApi::kDeskChannel, "甲漆坊申请使用你的微信账号登录\n账号：开发环境微信用户",
      {{"同意", Outcome::Success}, {"拒绝", Outcome::Failure}, {"取消", Outcome::Cancel}}, [state](Outcome outcome) {
        auto resp = std::make_shared<SendAuthResp>();
        resp->state = state;
        resp->errCode = outcome == Outcome::Success ? WXSuccess : outcome == Outcome::Cancel ? WXErrCodeUserCancel : -4;
        if (outcome == Outcome::Success) {
          // Counts across the whole process: the first approval gives "devcode1", the next
          // "devcode2". A refusal or cancel leaves the code empty, and the link then reads
          // "oauth?code=&state=" plus the state.
          static int codes = 0;
          resp->code = "devcode" + std::to_string(++codes);
        }
        answerThroughLink("oauth?code=" + resp->code + "&state=" + state, resp);
      });
}

// The desktop's sheet of a share: as WeChat's own composer shows it, the picture (the image sent, or
// the link's thumbnail), the link's title (Moments shows the title alone, a chat the description
// under it) and the link.
void shareAtDesk(const SendMessageToWXReq& req) {
  const bool moments = req.scene == WXSceneTimeline;
  std::string message = moments ? "分享到朋友圈" : "发送给朋友";
  devchannel::SharedPicture picture;
  if (req.bText) {
    message += "\n" + req.text;
  } else if (req.message) {
    const WXMediaMessage& m = *req.message;
    if (!m.title.empty()) message += "\n" + m.title;
    // For Moments the description stands in only when there is no title: "A" with "B" shows "A",
    // an empty title with "B" shows "B". A chat shows both.
    if (!m.description.empty() && (!moments || m.title.empty())) message += "\n" + m.description;
    if (auto* w = dynamic_cast<const WXWebpageObject*>(m.mediaObject.get())) message += "\n" + w->webpageUrl;
    auto* image = dynamic_cast<const WXImageObject*>(m.mediaObject.get());
    // Image bytes win when present; a link, or an image without data, falls back to the thumbnail.
    picture.data = image && !image->imageData.empty() ? image->imageData : m.thumbData;
  }
  devchannel::showShareSheet(WXApi::kDeskChannel, message, picture, [](Outcome outcome) {
    auto resp = std::make_shared<SendMessageToWXResp>();
    resp->errCode = outcome == Outcome::Success ? WXSuccess : outcome == Outcome::Cancel ? WXErrCodeUserCancel : -3;
    answerThroughLink("platformId=wechat", resp);
  });
}

// The desktop's sheet of a request, when there is a host and the request is one WeChat shows.
void showAtDesk(const std::shared_ptr<BaseReq>& req) {
  auto host = devchannel::host();
  // Without a host no sheet appears and no answer follows by itself. A null request also stops
  // here, after sendReq has stored it.
  if (!host || !req) return;
  if (auto* pay = dynamic_cast<const PayReq*>(req.get())) {
    payAtDesk(host, *pay);
  } else if (auto* auth = dynamic_cast<const SendAuthReq*>(req.get())) {
    signInAtDesk(*auth);
  } else if (auto* share = dynamic_cast<const SendMessageToWXReq*>(req.get())) {
    shareAtDesk(*share);
  }
}

}  // namespace

bool WXApi::registerApp(const std::string& appId) {
  rec("registerApp", {appId});
  std::lock_guard lock(state().mu);
  // Read when an answer is built, not when the request is sent, so registering another id in
  // between changes the link.
  state().appId = appId;
  return true;
}

bool WXApi::handleOpenURL(const std::string& url, const std::shared_ptr<WXApiDelegate>& delegate) {
  rec("handleOpenURL", {url});
  bool accepts;
  std::shared_ptr<BaseResp> response;
  {
    std::lock_guard lock(state().mu);
    if (state().deskResponse && url == state().deskLink) {
      // Moving empties deskResponse, so the answer is delivered once; the same link offered again
      // is treated like any other.
      response = std::move(state().deskResponse);
      state().deskLink.clear();
    }
  }
  if (response) {
    // Runs outside the lock so the delegate may call WXApi again. With a null delegate the answer
    // is used up and the link still counts as accepted.
    if (delegate) delegate->onResp(*response);
    return true;
  }
  {
    std::lock_guard lock(state().mu);
    accepts = state().acceptsURLs;
    // Copied rather than moved: the scripted response is delivered for each accepted link until a
    // test replaces it.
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
  bool result;
  {
    std::lock_guard lock(state().mu);
    // Stored whatever the result, so refused and null requests show up in sentRequestsForTests
    // too.
    state().sent.push_back(req);
    result = state().sendResult;
  }
  // A scripted refusal shows no sheet, and so brings no answer.
  if (result) showAtDesk(req);
  return result;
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
  // The list is a copy, but its requests are the same objects the senders hold.
  return state().sent;
}

std::string WXApi::registeredAppIdForTests() {
  std::lock_guard lock(state().mu);
  return state().appId;
}
