#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

// An answer of QQ's open API (retCode 0: done).
class APIResponse {
 public:
  int retCode = 0;
  std::string errorMsg;
};

// What the QQ login object tells its delegate.
class TencentSessionDelegate {
 public:
  virtual ~TencentSessionDelegate() = default;
  virtual void tencentDidLogin() {}
  virtual void tencentDidNotLogin(bool /*cancelled*/) {}
  virtual void tencentDidNotNetWork() {}
  // The session was logged out (the answer to logout).
  virtual void tencentDidLogout() {}
  virtual void getUserInfoResponse(const std::string& /*jsonResponse*/) {}
  // The answer of the share API to a post added to QQ zone.
  virtual void addShareResponse(const APIResponse& /*response*/) {}
};

// Stand-in for the QQ login object. Records its calls (class "TencentOAuth"); what a login
// yields and whether a link is accepted are scripted by tests (not accepted by default). With the
// desktop host and no scripted login, an authorization shows QQ's development sheet, whose outcome
// comes back through a link of the application id as QQ's does; the profile of the development
// account is then what getUserInfo answers.
class TencentOAuth : public kit::Object {
 public:
  static constexpr const char* kDeskChannel = "QQ";
  static constexpr const char* kDeskUserName = "开发环境QQ用户";
  static bool HandleOpenURL(const std::string& url);
  static void setHandlesURLsForTests(bool accepts);

  virtual void initWithAppId(const std::string& appId, std::weak_ptr<TencentSessionDelegate> delegate);
  // Asks for the scripted authorization; its outcome reaches the session delegate on the next
  // turn of the main loop (a login sets openId and accessToken first).
  bool authorize(const std::vector<std::string>& permissions);
  // Asks for the profile; the scripted answer reaches getUserInfoResponse the same way.
  bool getUserInfo();
  bool isSessionValid() const { return !accessToken.empty(); }
  const std::string& redirectURI() const { return redirectURI_; }
  void setRedirectURI(const std::string& uri) { redirectURI_ = uri; }

  enum class Authorization { LoggedIn, Cancelled, Failed };
  // What the next authorizations yield (default: a login with the open id "qq-open-id") and the
  // profile text getUserInfo answers (default: none, nothing is delivered).
  static void setAuthorizationForTests(Authorization outcome, const std::string& openId = "qq-open-id");
  static void setUserInfoForTests(std::optional<std::string> jsonResponse);
  // Ends the session; tencentDidLogout reaches the delegate on the next turn of the main loop.
  void logout(const std::shared_ptr<TencentSessionDelegate>& delegate);

  const std::string& appId() const { return appId_; }
  std::string accessToken;
  std::string openId;
  double expirationDate = 0;

 private:
  // Takes the outcome of an authorization (a login sets openId and accessToken first) and tells the
  // delegate.
  void answerAuthorization(Authorization outcome, const std::string& openId, const std::string& token);

  std::string appId_;
  std::string redirectURI_;
  std::weak_ptr<TencentSessionDelegate> delegate_;
};
