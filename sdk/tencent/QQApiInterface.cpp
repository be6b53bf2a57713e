/*
 * Plays QQ's side of sharing and signing in, from scripted results or from sheets shown by the
 * desktop host. All engines and the static share calls work on one QQState, guarded by its mutex.
 * A request opens a sheet; the user's choice is parked in the state under a fresh link, and the
 * application is returned to with that link. The application must then pass the link to
 * handleOpenURL for a share or HandleOpenURL for a sign-in, which takes the parked answer and
 * calls the delegate. Without a host, sign-ins are answered by a post to the main loop, and shares
 * get just their return code.
 */
#include "tencent/QQApiInterface.h"

#include <mutex>

#include "common/DevChannel.h"
#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "tencent/TencentOAuth.h"

namespace {

struct QQState {
  std::mutex mu;
  bool installed = false;
  // What handleOpenURL returns for a link that is not a parked share answer; oauthAcceptsURLs
  // plays the same part for TencentOAuth::HandleOpenURL.
  bool acceptsURLs = false;
  bool oauthAcceptsURLs = false;
  std::shared_ptr<QQBaseResp> response;
  // Returned by every send. Any value other than EQQAPISENDSUCESS also keeps the sheet from
  // opening.
  int sendResult = EQQAPISENDSUCESS;
  // Holds each request in call order, including null ones and those answered with a failure code.
  std::vector<std::shared_ptr<QQBaseReq>> sent;
  TencentOAuth::Authorization authorization = TencentOAuth::Authorization::LoggedIn;
  // Set by setAuthorizationForTests and not reset here: from then on authorize uses the script
  // even when a desktop host exists.
  bool authorizationScripted = false;
  std::string openId = "qq-open-id";
  std::optional<std::string> userInfo;
  std::string appId;  // of the last QQ engine made
  // The answer of the desktop's sheet, waiting for the link that carries it back: a share's
  // response, or an authorization's outcome for the engine that asked.
  std::string deskLink;
  std::shared_ptr<QQBaseResp> deskResponse;
  // Weak, so a waiting answer does not keep alive an engine the application has dropped.
  std::weak_ptr<TencentOAuth> deskAsker;
  std::optional<TencentOAuth::Authorization> deskAuthorization;
};

QQState& state() {
  return *kit::Singleton<QQState>::get();
}

void rec(const char* sdk, const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record(sdk, op, std::move(args));
}

std::string describe(const std::shared_ptr<QQBaseReq>& req) {
  // The casts accept null, so a missing request becomes "(null)" and a request without content is
  // logged by its type alone. The address is added for news content only.
  if (auto* m = dynamic_cast<const SendMessageToQQReq*>(req.get())) {
    std::string s = "SendMessageToQQReq";
    if (m->message) s += " title=" + m->message->title + " description=" + m->message->description;
    if (auto* n = dynamic_cast<const QQApiNewsObject*>(m->message.get())) s += " url=" + n->url;
    return s;
  }
  return req ? "QQBaseReq" : "(null)";
}

using devchannel::Outcome;

// The tokens the desk's sheet hands out, and the open id of its development account.
constexpr const char* kDeskTokenPrefix = "devqq-token-";
constexpr const char* kDeskOpenId = "DEVQQ0000000000000000000000000001";

// QQ returns to the application through a link of its registered application id ("tencent<id>").
std::string deskLink(const std::string& path) {
  static int answers = 0;
  std::lock_guard lock(state().mu);
  return "tencent" + (state().appId.empty() ? std::string("dev") : state().appId) + "://" + path +
         "&answer=" + std::to_string(++answers);
}

// The desktop's sheet of a news message sent to a friend or to QQ zone: its preview picture (the
// bytes sent, or the picture at the preview address), title, description and link; QQ answers
// through a link (result "0" sent, "-4" cancelled, "-1" failed).
void shareAtDesk(const SendMessageToQQReq& req, bool toZone) {
  std::string message = toZone ? "分享到QQ空间" : "发送给QQ好友";
  devchannel::SharedPicture picture;
  if (req.message) {
    if (!req.message->title.empty()) message += "\n" + req.message->title;
    if (!req.message->description.empty()) message += "\n" + req.message->description;
    if (auto* news = dynamic_cast<const QQApiNewsObject*>(req.message.get())) {
      if (!news->url.empty()) message += "\n" + news->url;
      // Other kinds of content leave the picture empty.
      picture = {news->previewImageData, news->previewImageURL};
    }
  }
  devchannel::showShareSheet(TencentOAuth::kDeskChannel, message, picture, [](Outcome outcome) {
    auto resp = std::make_shared<SendMessageToQQResp>();
    resp->result = outcome == Outcome::Success ? "0" : outcome == Outcome::Cancel ? "-4" : "-1";
    if (outcome == Outcome::Failure) resp->errorDescription = "发送失败";
    const std::string link = deskLink("response_from_qq?source=qq&error=" + resp->result);
    {
      // Link and response are stored together before the application is returned to, so the
      // response is already there when the link comes in. The lock ends first, as handling the
      // link needs it again.
      std::lock_guard lock(state().mu);
      state().deskLink = link;
      state().deskResponse = resp;
    }
    devchannel::returnToApp(link, "com.tencent.mqq");
  });
}

// The desktop's sheet of an authorization: the development account; the outcome reaches the engine
// that asked once QQ's link is handed back to the SDK.
void signInAtDesk(const std::shared_ptr<TencentOAuth>& asker) {
  std::weak_ptr<TencentOAuth> weak = asker;
  devchannel::showSheet(
      TencentOAuth::kDeskChannel, std::string("甲漆坊申请使用你的QQ账号登录\n账号：") + TencentOAuth::kDeskUserName,
      {{"授权并登录", Outcome::Success}, {"拒绝", Outcome::Failure}, {"取消", Outcome::Cancel}},
      [weak](Outcome outcome) {
        // Refusing and cancelling stay distinct up to the delegate: the refusal button ends as
        // tencentDidNotLogin(false), the cancel button as tencentDidNotLogin(true).
        const auto authorization = outcome == Outcome::Success  ? TencentOAuth::Authorization::LoggedIn
                                   : outcome == Outcome::Cancel ? TencentOAuth::Authorization::Cancelled
                                                                : TencentOAuth::Authorization::Failed;
        const std::string link = deskLink("qzapp/mqzone/0?generalpastboard=1");
        {
          std::lock_guard lock(state().mu);
          state().deskLink = link;
          // The asker is parked with its outcome because HandleOpenURL is static and gets only a
          // URL, so this is how it finds the engine to answer.
          state().deskAsker = weak;
          state().deskAuthorization = authorization;
        }
        devchannel::returnToApp(link, "com.tencent.mqq");
      });
}

// The desk's answer to the profile request of an engine signed in on its sheet.
std::string deskProfile() {
  // The name is spliced into the JSON unescaped, so it must contain no quotes or backslashes.
  return std::string(R"({"ret":0,"msg":"","nickname":")") + TencentOAuth::kDeskUserName +
         R"(","gender":"女","figureurl_qq_2":""})";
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
    // Sheets for shares and sign-ins use the same link slot, so a waiting response is required as
    // well as an equal link. This way a sign-in link is not taken for a share.
    if (state().deskResponse && url == state().deskLink) {
      // Moving the pointer out leaves null behind, so each answer is delivered once. The same link
      // handed in again gets the scripted treatment below.
      response = std::move(state().deskResponse);
      state().deskLink.clear();
    }
  }
  if (response) {
    // Called outside the lock, so the delegate may send another request from within onResp.
    if (delegate) delegate->onResp(*response);
    return true;
  }
  {
    std::lock_guard lock(state().mu);
    accepts = state().acceptsURLs;
    response = state().response;
  }
  // The return value depends on the script alone: a link can be accepted without a response, and
  // then the delegate hears nothing.
  if (accepts && response && delegate) delegate->onResp(*response);
  return accepts;
}

namespace {

int send(const std::shared_ptr<QQBaseReq>& req, bool toZone) {
  int result;
  {
    std::lock_guard lock(state().mu);
    state().sent.push_back(req);
    result = state().sendResult;
  }
  auto* message = dynamic_cast<const SendMessageToQQReq*>(req.get());
  // The sheet needs a successful code, a message request and a desktop host. The code is returned
  // regardless of what the user later picks; that choice arrives through handleOpenURL.
  if (result == EQQAPISENDSUCESS && message && devchannel::host()) shareAtDesk(*message, toZone);
  return result;
}

}  // namespace

int QQApiInterface::sendReq(const std::shared_ptr<QQBaseReq>& req) {
  rec("QQApiInterface", "sendReq", {describe(req)});
  return send(req, false);
}

int QQApiInterface::SendReqToQZone(const std::shared_ptr<QQBaseReq>& req) {
  rec("QQApiInterface", "SendReqToQZone", {describe(req)});
  // The flag changes just the heading of the sheet; recording and result are the same as for
  // sendReq.
  return send(req, true);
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
  std::shared_ptr<TencentOAuth> asker;
  std::optional<Authorization> outcome;
  {
    std::lock_guard lock(state().mu);
    if (state().deskAuthorization && url == state().deskLink) {
      // If the engine is gone by now, the link is still used up and reported as handled, but
      // nobody is told.
      asker = state().deskAsker.lock();
      outcome = state().deskAuthorization;
      state().deskAuthorization.reset();
      state().deskLink.clear();
    } else {
      return state().oauthAcceptsURLs;
    }
  }
  if (asker) {
    static int tokens = 0;
    // Each sign-in gets a new token, such as "devqq-token-1" and then "devqq-token-2". getUserInfo
    // recognises the prefix and answers with the desk's profile.
    asker->answerAuthorization(*outcome, kDeskOpenId, kDeskTokenPrefix + std::to_string(++tokens));
  }
  return true;
}

void TencentOAuth::answerAuthorization(Authorization outcome, const std::string& openId, const std::string& token) {
  auto delegate = delegate_.lock();
  // The credentials are written before the delegate is called, so tencentDidLogin can read them,
  // and they are kept even if the delegate no longer exists. Any other outcome leaves the existing
  // values untouched.
  if (outcome == Authorization::LoggedIn) {
    this->openId = openId;
    accessToken = token;
    expirationDate = 7776000;
  }
  if (!delegate) return;
  if (outcome == Authorization::LoggedIn) {
    delegate->tencentDidLogin();
  } else {
    delegate->tencentDidNotLogin(outcome == Authorization::Cancelled);
  }
}

void TencentOAuth::setHandlesURLsForTests(bool accepts) {
  std::lock_guard lock(state().mu);
  state().oauthAcceptsURLs = accepts;
}

void TencentOAuth::initWithAppId(const std::string& appId, std::weak_ptr<TencentSessionDelegate> delegate) {
  rec("TencentOAuth", "initWithAppId", {appId});
  appId_ = appId;
  {
    std::lock_guard lock(state().mu);
    // Shared by all engines: links are built with the id of the engine initialised last, and share
    // links use it too.
    state().appId = appId;
  }
  delegate_ = std::move(delegate);
}

bool TencentOAuth::authorize(const std::vector<std::string>& permissions) {
  std::vector<std::string> args = permissions;
  rec("TencentOAuth", "authorize", std::move(args));
  Authorization outcome;
  std::string openId;
  bool scripted;
  {
    std::lock_guard lock(state().mu);
    outcome = state().authorization;
    openId = state().openId;
    scripted = state().authorizationScripted;
  }
  auto self = this->self<TencentOAuth>();
  // A scripted outcome takes precedence over the sheet, so tests behave the same with or without a
  // host.
  if (!scripted && devchannel::host()) {
    signInAtDesk(self);
    return true;
  }
  // The captured pointer keeps the engine alive until the answer has run, and posting means the
  // delegate is not called from inside authorize.
  kit::RunLoop::main().post([self, outcome, openId] { self->answerAuthorization(outcome, openId, "qq-access-token"); });
  return true;
}

bool TencentOAuth::getUserInfo() {
  rec("TencentOAuth", "getUserInfo");
  std::optional<std::string> info;
  {
    std::lock_guard lock(state().mu);
    info = state().userInfo;
  }
  // A scripted profile wins. Otherwise rfind at position 0 tests for a leading prefix:
  // "devqq-token-3" gets the desk's profile, while "qq-access-token" does not.
  if (!info && devchannel::host() && accessToken.rfind(kDeskTokenPrefix, 0) == 0) info = deskProfile();
  // True means the request was accepted; with no profile to give, getUserInfoResponse is not
  // called.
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
  state().authorizationScripted = true;
  // This id reaches the engine only with a LoggedIn outcome, since answerAuthorization ignores it
  // for the others.
  state().openId = openId;
}

void TencentOAuth::setUserInfoForTests(std::optional<std::string> jsonResponse) {
  std::lock_guard lock(state().mu);
  state().userInfo = std::move(jsonResponse);
}

void TencentOAuth::logout(const std::shared_ptr<TencentSessionDelegate>& delegate) {
  rec("TencentOAuth", "logout");
  std::weak_ptr<TencentSessionDelegate> weak = delegate;
  // The delegate passed in is told, not the one given to initWithAppId. It is held weakly, so one
  // destroyed before the main loop runs gets no call.
  kit::RunLoop::main().post([weak] {
    if (auto d = weak.lock()) d->tencentDidLogout();
  });
}
