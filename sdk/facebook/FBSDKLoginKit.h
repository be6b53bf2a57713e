#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Make.h"

// Stand-ins for the Facebook login: the current access token, the login manager and the Graph
// request. Each records its calls in the SDKCallLog; outcomes are what a test scripts, delivered
// on the next turn of the main loop.

class FBSDKAccessToken {
 public:
  std::string tokenString;

  static std::shared_ptr<FBSDKAccessToken> currentAccessToken();
  static void setCurrentAccessToken(std::shared_ptr<FBSDKAccessToken> token);
};

class FBSDKLoginManagerLoginResult {
 public:
  bool isCancelled = false;
  std::shared_ptr<FBSDKAccessToken> token;
};

// With the desktop host and no scripted outcome, a login shows Facebook's development sheet and
// the Graph request "me" answers the development account's profile for its token.
class FBSDKLoginManager : public kit::Object {
 public:
  static constexpr const char* kDeskChannel = "Facebook";
  static constexpr const char* kDeskUserName = "开发环境Facebook用户";
  static constexpr const char* kDeskUserId = "1000000000000001";
  using Handler =
      std::function<void(std::shared_ptr<FBSDKLoginManagerLoginResult> result, const std::optional<kit::Error>& error)>;

  void logInWithReadPermissions(const std::vector<std::string>& permissions, Handler handler);

  // What the next logins answer: a token, a cancel, or an error (the default: an error).
  enum class Outcome { Token, Cancelled, Failed };
  static void setOutcomeForTests(Outcome outcome, const std::string& token = "fb-token");
};

class FBSDKGraphRequest : public kit::Object {
 public:
  using Handler = std::function<void(const nlohmann::json& result, const std::optional<kit::Error>& error)>;

  virtual void initWithGraphPath(const std::string& graphPath, const nlohmann::json& parameters);
  void startWithCompletionHandler(Handler handler);

  // The profile the next requests answer, or an error when none is set (the default).
  static void setResultForTests(std::optional<nlohmann::json> result);

 private:
  std::string graphPath_;
};
