#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "share/VZResultDelegate.h"
#include "tencent/QQApiInterface.h"
#include "tencent/TencentOAuth.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

class VZWXLoginService;

// The social singleton: the delegate of the social SDKs, the sender of shares to them and the
// sign-in with WeChat, QQ and Weibo for the login with a social account. Login results go to one
// weakly held delegate; a later setDelegate replaces the earlier one.
class VZSnsModel : public kit::Object,
                   public WXApiDelegate,
                   public QQApiInterfaceDelegate,
                   public WeiboSDKDelegate,
                   public TencentSessionDelegate,
                   public WBHttpRequestDelegate {
 public:
  // One web-page message handed to WeChat.
  struct BannerShare {
    std::string url;
    std::string title;
    bool isFriend = false;  // true: moments (scene 1); false: a chat (scene 0)
    std::shared_ptr<const nlohmann::json> shareDic;
  };

  static std::shared_ptr<VZSnsModel> shareInstance();

  // Sends a WeChat web-page message for the address with the title; the dictionary's "imgurl"
  // and "descContent" give the thumbnail and the description when present.
  void shareBannerWithUrl(const std::string& url, const std::string& title, bool isFriend,
                          std::shared_ptr<const nlohmann::json> shareDic);

  const std::vector<BannerShare>& bannerSharesForTests() const { return bannerShares_; }

  std::shared_ptr<VZResultDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZResultDelegate> delegate) { delegate_ = std::move(delegate); }

  // WeChat sign-in: the authorization request (scope "snsapi_userinfo"); the answer comes back
  // through onResp, then the token, its check (or refresh and a new authorization) and the
  // profile, which goes to the delegate's onGetUserInfo. Failures: onLoginInFailed with 64.
  void onWXLogin();
  // Weibo (2) or QQ (8) sign-in; the user read goes to onLoginInSuccess with the site.
  void initSnsEngineWithSupportSite(int64_t site, bool whetherOpenAuthPage);
  void openAuthPage(int64_t site);
  // Signs out of Weibo (2, with the stored token when there is one) or QQ (8, dropping the QQ
  // session object); other sites: nothing.
  void loginOut(int64_t site);

  // The WeChat login service the sign-in uses (made on first use).
  std::shared_ptr<VZWXLoginService> wxLoginService();
  const std::shared_ptr<TencentOAuth>& tencentOAuth() const { return tencentOAuth_; }
  bool isOauthSina() const { return isOauthSina_; }
  void setIsOauthSina(bool value) { isOauthSina_ = value; }

  // SDK call-backs.
  void onResp(const BaseResp& resp) override;
  void didReceiveWeiboResponse(const WBBaseResponse& response) override;
  void tencentDidLogin() override;
  void tencentDidNotLogin(bool cancelled) override;
  void getUserInfoResponse(const std::string& jsonResponse) override;
  void request(WBHttpRequest& request, const std::string& dataResult) override;
  void request(WBHttpRequest& request, const kit::Error& error) override;

 private:
  void checkWXAccesstoken(const nlohmann::json& tokenAnswer);
  void refreshWXToken(const nlohmann::json& tokenAnswer);
  void WXLogin(const nlohmann::json& tokenAnswer);
  void reportLoginFailed(int64_t site, const nlohmann::json& object);

  std::vector<BannerShare> bannerShares_;
  std::weak_ptr<VZResultDelegate> delegate_;
  std::shared_ptr<VZWXLoginService> wxLoginService_;
  std::shared_ptr<TencentOAuth> tencentOAuth_;
  std::string wxState_;
  bool isOauthSina_ = false;
};
