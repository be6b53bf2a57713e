#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wechat/WXApiObject.h"

// What the WeChat SDK calls back with the requests and responses carried by a link.
class WXApiDelegate {
 public:
  virtual ~WXApiDelegate() = default;
  virtual void onReq(const BaseReq& /*req*/) {}
  virtual void onResp(const BaseResp& /*resp*/) {}
};

// Stand-in for the WeChat SDK. Records its calls (class "WXApi"); whether WeChat is installed,
// whether a link is accepted and the response it carries are what a test scripts. By default
// WeChat is not installed and links are not accepted.
// With the desktop host, a pay, sign-in or share request shows WeChat's development sheet, and the
// outcome chosen there comes back as WeChat's does: through a link of the registered application
// id that the application hands to handleOpenURL, which gives the response to its delegate. A
// payment confirmed on the sheet is first settled with the development service (a refusal answers
// -1; a settling that got no answer 0, as WeChat answers a payment it took, which the application
// then checks with the service); a cancel answers -2.
class WXApi {
 public:
  static constexpr const char* kDeskChannel = "微信";
  static constexpr const char* kDeskPayChannel = "微信支付";

  static bool registerApp(const std::string& appId);
  // Offers a link; when accepted, the scripted response (if any) goes to the delegate's onResp.
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<WXApiDelegate>& delegate);
  static bool isWXAppInstalled();
  // Whether the installed WeChat supports the SDK's API: false when it is not installed, otherwise
  // what a test set (true by default).
  static bool isWXAppSupportApi();
  static std::string getWXAppInstallUrl();
  static bool sendReq(const std::shared_ptr<BaseReq>& req);

  static void setInstalledForTests(bool installed);
  static void setSupportsApiForTests(bool supports);
  static void setHandlesURLsForTests(bool accepts, std::shared_ptr<BaseResp> response = nullptr);
  static void setSendReqResultForTests(bool result);
  // The requests sent, in order.
  static std::vector<std::shared_ptr<BaseReq>> sentRequestsForTests();
  static std::string registeredAppIdForTests();
};
