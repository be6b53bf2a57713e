#include "facebook/FBSDKLoginKit.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace {

struct FacebookState {
  std::mutex mu;
  std::shared_ptr<FBSDKAccessToken> current;
  FBSDKLoginManager::Outcome outcome = FBSDKLoginManager::Outcome::Failed;
  std::string token = "fb-token";
  std::optional<nlohmann::json> profile;
};

FacebookState& state() {
  return *kit::Singleton<FacebookState>::get();
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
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
  {
    std::lock_guard lock(state().mu);
    outcome = state().outcome;
    token = state().token;
  }
  kit::RunLoop::main().post([handler = std::move(handler), outcome, token] {
    if (!handler) return;
    if (outcome == Outcome::Failed) {
      handler(nullptr, kit::Error{"com.facebook.sdk.login", 308});
      return;
    }
    auto result = std::make_shared<FBSDKLoginManagerLoginResult>();
    result->isCancelled = outcome == Outcome::Cancelled;
    if (!result->isCancelled) {
      result->token = std::make_shared<FBSDKAccessToken>();
      result->token->tokenString = token;
    }
    handler(result, std::nullopt);
  });
}

void FBSDKLoginManager::setOutcomeForTests(Outcome outcome, const std::string& token) {
  std::lock_guard lock(state().mu);
  state().outcome = outcome;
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
  {
    std::lock_guard lock(state().mu);
    profile = state().profile;
  }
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
