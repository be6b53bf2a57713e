/*
 * Plays a login from the request to the handler, and answers profile requests afterwards. One
 * mutex-guarded state holds the current token, the scripted login outcome and the scripted
 * profile, and the login, token and request classes all work on it. A login goes either to the
 * desk's sheet or to a block posted on the main loop, and both end in the same answering function.
 * The token reaches just the handler: the caller has to set it as current before a profile request
 * can recognise it.
 */
#include "facebook/FBSDKLoginKit.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "common/DevChannel.h"
#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace {

// Shared by the whole process through the singleton. Every access takes mu, and the lock is
// released before a handler is called or a sheet is shown, so a handler may call back into these
// classes.
struct FacebookState {
  std::mutex mu;
  std::shared_ptr<FBSDKAccessToken> current;
  FBSDKLoginManager::Outcome outcome = FBSDKLoginManager::Outcome::Failed;
  bool outcomeScripted = false;
  std::string token = "fb-token";
  std::optional<nlohmann::json> profile;
};

FacebookState& state() {
  return *kit::Singleton<FacebookState>::get();
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  // The comma goes before an item once something has been written, so {"email", "public_profile"}
  // gives "email,public_profile" and an empty list gives an empty text.
  for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
}

// The tokens the desk's sheet hands out.
constexpr const char* kDeskTokenPrefix = "devfb-token-";

// Turns an outcome into the handler's two arguments: a failure passes a null result with an error,
// while a cancel and a token pass a result without one. A cancelled result has a null token, so
// handlers have to check isCancelled before reading it.
void answerLogin(const FBSDKLoginManager::Handler& handler, FBSDKLoginManager::Outcome outcome,
                 const std::string& token) {
  if (!handler) return;
  if (outcome == FBSDKLoginManager::Outcome::Failed) {
    handler(nullptr, kit::Error{"com.facebook.sdk.login", 308});
    return;
  }
  auto result = std::make_shared<FBSDKLoginManagerLoginResult>();
  result->isCancelled = outcome == FBSDKLoginManager::Outcome::Cancelled;
  if (!result->isCancelled) {
    result->token = std::make_shared<FBSDKAccessToken>();
    result->token->tokenString = token;
  }
  handler(result, std::nullopt);
}

// The desktop's sheet of a login: the development account; its outcome reaches the handler as the
// login's does.
void logInAtDesk(FBSDKLoginManager::Handler handler) {
  using devchannel::Outcome;
  devchannel::showSheet(FBSDKLoginManager::kDeskChannel,
                        std::string("甲漆坊申请使用你的Facebook账号登录\n账号：") + FBSDKLoginManager::kDeskUserName,
                        {{"继续", Outcome::Success}, {"登录失败", Outcome::Failure}, {"取消", Outcome::Cancel}},
                        [handler = std::move(handler)](Outcome outcome) {
                          // The counter is shared by all sheets and advances on each answer, also
                          // on a cancel or failure. A cancel followed by a success therefore hands
                          // out "devfb-token-2".
                          static int tokens = 0;
                          answerLogin(handler,
                                      outcome == Outcome::Success  ? FBSDKLoginManager::Outcome::Token
                                      : outcome == Outcome::Cancel ? FBSDKLoginManager::Outcome::Cancelled
                                                                   : FBSDKLoginManager::Outcome::Failed,
                                      kDeskTokenPrefix + std::to_string(++tokens));
                        });
}

}  // namespace

std::shared_ptr<FBSDKAccessToken> FBSDKAccessToken::currentAccessToken() {
  SDKCallLog::shared().record("FBSDKAccessToken", "currentAccessToken");
  std::lock_guard lock(state().mu);
  return state().current;
}

void FBSDKAccessToken::setCurrentAccessToken(std::shared_ptr<FBSDKAccessToken> token) {
  SDKCallLog::shared().record("FBSDKAccessToken", "setCurrentAccessToken",
                              {token ? token->tokenString : std::string("(null)")});
  std::lock_guard lock(state().mu);
  state().current = std::move(token);
}

void FBSDKLoginManager::logInWithReadPermissions(const std::vector<std::string>& permissions, Handler handler) {
  SDKCallLog::shared().record("FBSDKLoginManager", "logInWithReadPermissions", {joined(permissions)});
  Outcome outcome;
  std::string token;
  bool scripted;
  {
    // Outcome, token and flag are copied under one lock, so they belong together even if a test
    // scripts a new outcome meanwhile. The posted block uses these copies, and a later change
    // affects just later logins.
    std::lock_guard lock(state().mu);
    outcome = state().outcome;
    token = state().token;
    scripted = state().outcomeScripted;
  }
  if (!scripted && devchannel::host()) {
    logInAtDesk(std::move(handler));
    return;
  }
  kit::RunLoop::main().post([handler = std::move(handler), outcome, token] { answerLogin(handler, outcome, token); });
}

void FBSDKLoginManager::setOutcomeForTests(Outcome outcome, const std::string& token) {
  std::lock_guard lock(state().mu);
  state().outcome = outcome;
  // Nothing resets this flag, so once an outcome has been scripted, logins no longer show the
  // desk's sheet, even with a host.
  state().outcomeScripted = true;
  state().token = token;
}

void FBSDKGraphRequest::initWithGraphPath(const std::string& graphPath, const nlohmann::json& parameters) {
  SDKCallLog::shared().record("FBSDKGraphRequest", "initWithGraphPath",
                              {graphPath, parameters.is_null() ? std::string("(null)") : parameters.dump()});
  graphPath_ = graphPath;
}

void FBSDKGraphRequest::startWithCompletionHandler(Handler handler) {
  SDKCallLog::shared().record("FBSDKGraphRequest", "startWithCompletionHandler", {graphPath_});
  std::optional<nlohmann::json> profile;
  bool deskToken;
  {
    std::lock_guard lock(state().mu);
    profile = state().profile;
    // rfind with position 0 can match at the start alone, which makes this a prefix test:
    // "devfb-token-3" passes, "fb-token" does not. Without a current token the result is false.
    deskToken = state().current && state().current->tokenString.rfind(kDeskTokenPrefix, 0) == 0;
  }
  // The development account's profile, for a token of the desk's sheet.
  if (!profile && deskToken && graphPath_ == "me" && devchannel::host())
    profile = nlohmann::json{{"id", FBSDKLoginManager::kDeskUserId},
                             {"first_name", "用户"},
                             {"last_name", "开发环境Facebook"},
                             {"gender", "female"}};
  // The answer is settled when the request starts. The block carries its own copy of the profile,
  // so changing the token or the scripted result before it runs makes no difference.
  kit::RunLoop::main().post([handler = std::move(handler), profile] {
    if (!handler) return;
    if (profile) {
      handler(*profile, std::nullopt);
    } else {
      handler(nlohmann::json(), kit::Error{"com.facebook.sdk.core", 8});
    }
  });
}

void FBSDKGraphRequest::setResultForTests(std::optional<nlohmann::json> result) {
  std::lock_guard lock(state().mu);
  state().profile = std::move(result);
}
