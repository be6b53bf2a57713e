#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Make.h"

// Records of the Weibo SDK stand-in.
class WBBaseRequest {
 public:
  virtual ~WBBaseRequest() = default;
  std::string requestID;
};

class WBBaseResponse {
 public:
  virtual ~WBBaseResponse() = default;
  int statusCode = 0;  // 0 success, -1 cancelled by the user
};

class WBAuthorizeRequest : public WBBaseRequest {
 public:
  std::string redirectURI;
  std::string scope;
};

class WBAuthorizeResponse : public WBBaseResponse {
 public:
  std::string userID;
  std::string accessToken;
};

// The answer to a message sent to Weibo (statusCode 0: shared).
class WBSendMessageToWeiboResponse : public WBBaseResponse {};

class WBImageObject {
 public:
  std::string imageData;
};

class WBMessageObject {
 public:
  static std::shared_ptr<WBMessageObject> message() { return std::make_shared<WBMessageObject>(); }
  std::string text;
  std::shared_ptr<WBImageObject> imageObject;
};

class WBSendMessageToWeiboRequest : public WBBaseRequest {
 public:
  static std::shared_ptr<WBSendMessageToWeiboRequest> requestWithMessage(std::shared_ptr<WBMessageObject> message);
  std::shared_ptr<WBMessageObject> message;
  // Whether Weibo's SDK sends the user to Weibo's install page when Weibo is missing.
  bool shouldOpenWeiboAppInstallPageIfNotInstalled = false;
};

// What the Weibo SDK calls back with the requests and responses carried by a link.
class WeiboSDKDelegate {
 public:
  virtual ~WeiboSDKDelegate() = default;
  virtual void didReceiveWeiboRequest(const WBBaseRequest& /*request*/) {}
  virtual void didReceiveWeiboResponse(const WBBaseResponse& /*response*/) {}
};

// Stand-in for the Weibo SDK. Records its calls (class "WeiboSDK"); installation, acceptance of
// links and the response a link carries are scripted by tests. By default Weibo is not
// installed and links are not accepted. With the desktop host, a message sent to Weibo and an
// authorization show Weibo's development sheet, whose outcome comes back through a link as Weibo's
// does; the development account's profile is then what Weibo's open API answers for its token.
class WeiboSDK {
 public:
  static constexpr const char* kDeskChannel = "微博";
  static constexpr const char* kDeskUserId = "5000000001";
  static constexpr const char* kDeskUserName = "开发环境微博用户";
  static bool registerApp(const std::string& appKey);
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<WeiboSDKDelegate>& delegate);
  static bool isWeiboAppInstalled();
  static bool sendRequest(const std::shared_ptr<WBBaseRequest>& request);
  static void logOutWithToken(const std::string& token, const std::shared_ptr<WeiboSDKDelegate>& delegate,
                              const std::string& tag);

  static void setInstalledForTests(bool installed);
  static void setHandlesURLsForTests(bool accepts, std::shared_ptr<WBBaseResponse> response = nullptr);
  static std::vector<std::shared_ptr<WBBaseRequest>> sentRequestsForTests();
};

class WBHttpRequest;

// What a Weibo API request tells its delegate: the answer's body, or the failure.
class WBHttpRequestDelegate {
 public:
  virtual ~WBHttpRequestDelegate() = default;
  virtual void request(WBHttpRequest& /*request*/, const std::string& /*dataResult*/) {}
  virtual void request(WBHttpRequest& /*request*/, const kit::Error& /*error*/) {}
};

// Stand-in for a request to Weibo's open API. Records its calls (class "WBHttpRequest"); the
// answer is what a test scripts (a body, or a failure when none is set; with the desktop host,
// what the desk answers for a token of its sheet), delivered to the delegate on the next turn of
// the main loop.
class WBHttpRequest : public kit::Object {
 public:
  static std::shared_ptr<WBHttpRequest> requestWithAccessToken(const std::string& accessToken, const std::string& url,
                                                               const std::string& httpMethod,
                                                               const nlohmann::json& params,
                                                               std::weak_ptr<WBHttpRequestDelegate> delegate,
                                                               const std::string& tag);
  const std::string& tag() const { return tag_; }
  const std::string& url() const { return url_; }

  static void setResultForTests(std::optional<std::string> body);

 private:
  std::string tag_;
  std::string url_;
};
