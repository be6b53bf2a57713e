#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Make.h"

// What the QQ login object tells its delegate.
class TencentSessionDelegate {
 public:
  virtual ~TencentSessionDelegate() = default;
  virtual void tencentDidLogin() {}
  virtual void tencentDidNotLogin(bool /*cancelled*/) {}
  virtual void tencentDidNotNetWork() {}
  virtual void getUserInfoResponse(const std::string& /*jsonResponse*/) {}
};

// Stand-in for the QQ login object. Records its calls (class "TencentOAuth"); what a login
// yields and whether a link is accepted are scripted by tests (not accepted by default).
class TencentOAuth : public kit::Object {
 public:
  static bool HandleOpenURL(const std::string& url);
  static void setHandlesURLsForTests(bool accepts);

  virtual void initWithAppId(const std::string& appId, std::weak_ptr<TencentSessionDelegate> delegate);
  bool authorize(const std::vector<std::string>& permissions);
  bool getUserInfo();
  void logout(const std::shared_ptr<TencentSessionDelegate>& delegate);

  const std::string& appId() const { return appId_; }
  std::string accessToken;
  std::string openId;
  double expirationDate = 0;

 private:
  std::string appId_;
  std::weak_ptr<TencentSessionDelegate> delegate_;
};
