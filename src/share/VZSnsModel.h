#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "facebook/FBSDKShareKit.h"
#include "kit/Forward.h"
#include "kit/core/Make.h"
#include "lq/Forward.h"
#include "share/VZResultDelegate.h"
#include "tencent/QQApiInterface.h"
#include "tencent/TencentOAuth.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

class VZShareData;
class VZSnsData;
class VZWXLoginService;
class GlobalDataModel;

// The social singleton: the delegate of the social SDKs, the sender of shares to them and the
// sign-in with WeChat, QQ and Weibo for the login with a social account. Login results go to one
// weakly held delegate; a later setDelegate replaces the earlier one.
class VZSnsModel : public kit::Object,
                   public WXApiDelegate,
                   public QQApiInterfaceDelegate,
                   public WeiboSDKDelegate,
                   public TencentSessionDelegate,
                   public WBHttpRequestDelegate,
                   public FBSDKSharingDelegate {
 public:
  // One web-page message handed to WeChat.
  struct BannerShare {
    std::string url;
    std::string title;
    bool isFriend = false;  // true: moments (scene 1); false: a chat (scene 0)
    std::shared_ptr<const nlohmann::json> shareDic;
  };

  static std::shared_ptr<VZSnsModel> shareInstance();
  // Keeps the session; the shared model is made with it, a page may make its own.
  virtual void init();

  // Sends a WeChat web-page message for the address with the title; the dictionary's "imgurl"
  // and "descContent" give the thumbnail and the description when present.
  void shareBannerWithUrl(const std::string& url, const std::string& title, bool isFriend,
                          std::shared_ptr<const nlohmann::json> shareDic);

  // A detail page to WeChat, moments (isFriend) or a chat, with the application's icon: type 0 a
  // goods page (a VZSubscribeListItem), 1 a shop's page, 3 a virtual shop's (a
  // VZShopProfileItem), 2 a group deal's page (a VZCouponsItem); any other type sends the bare
  // address with no title and no description. Missing fields print as "(null)".
  void shareDetailWith(const std::string& id, int64_t type, bool isFriend, const std::shared_ptr<kit::Object>& item);
  void shareDetailWithGoodsId(const std::optional<std::string>& goodsId, const std::optional<std::string>& storeName,
                              const std::optional<std::string>& goodsTitle, bool isFriend);
  // The red packet's page, always to moments.
  void shareRedPackeg(const std::optional<std::string>& redPacketId);
  // The reward page of the payload's shareUrlString: kind 0 moments, 1 a WeChat chat, 2 QQ zone,
  // 3 a QQ friend, 4 Weibo; any other kind sends nothing.
  void shareRecommendFriendsWith(int64_t kind, const std::shared_ptr<VZShareData>& data);
  // Invitations to install the application: WeChat (a request of its own), QQ zone, a QQ friend,
  // Weibo (which opens Weibo's install page when Weibo is missing).
  void initFriendToUseAppisFriend(bool isFriend);
  void inviteQQUseApp(const std::shared_ptr<VZShareData>& data);
  void inviteQQFriendUseApp(const std::shared_ptr<VZShareData>& data);
  void inviteSinaUseApp(const std::shared_ptr<VZShareData>& data);
  bool installWeiXin() const;
  std::string getWeiXinUrl() const;

  const std::vector<BannerShare>& bannerSharesForTests() const { return bannerShares_; }

  std::shared_ptr<VZResultDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZResultDelegate> delegate) { delegate_ = std::move(delegate); }
  // Clears the delegate, under the model's lock.
  void releaseDelegate();

  // The records of Weibo and QQ, in this order.
  std::vector<std::shared_ptr<VZSnsData>> getSnsDatas();
  // Marks the record synced and stores its switch on; for QQ also stores the QQ engine's session
  // (token and expiry while valid, the open id when there is one) in the keychain.
  void saveSiteTokenData(const std::shared_ptr<VZSnsData>& data);
  // A new record of the site with its stored sync switch; for QQ (8) also the QQ session's open
  // id, access token and expiry (the QQ engine is made when there is none).
  std::shared_ptr<VZSnsData> getSnsData(int64_t site);

  // Post shares. Each hands one message to the network's SDK and returns at once; the network's
  // answer reaches the delegate later. The feed address is not read (callers pass none).
  // WeChat web page of the post page, to moments (isFriend) or to a chat; nothing for no data.
  void sentToWX(const std::shared_ptr<VZShareData>& data, bool isFriend);
  // As sentToWX with the payload's title as it is; the page object only with a valid address.
  void sentToWXWithImageText(const std::shared_ptr<VZShareData>& data, bool isFriend);
  // Weibo text (content cut for 140 characters, page address, signature) with the picture.
  void shareToSina(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>& feedUrl);
  // As shareToSina, with the cached picture of the payload's size and the author's signature.
  void shareToSinaPost(const std::shared_ptr<VZShareData>& data);
  // QQ news message to a friend, to QQ zone, and to QQ zone for a post just published.
  void shareToQQFriend(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>& feedUrl);
  void shareToQQZone(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>& feedUrl);
  void shareToQQZonePost(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>& feedUrl);
  // Facebook link to the service's web site with the post's picture.
  void shareTOFaceBook(const std::shared_ptr<VZShareData>& data);

  // The WeChat send request the shares reuse (none before the first WeChat share).
  const std::shared_ptr<SendMessageToWXReq>& req() const { return req_; }

  // WeChat sign-in: the authorization request (scope "snsapi_userinfo"); the answer comes back
  // through onResp, then the token, its check (or refresh and a new authorization) and the
  // profile, which goes to the delegate's onGetUserInfo. Failures: onLoginInFailed with 64.
  void onWXLogin();
  // Weibo (2) or QQ (8) sign-in; the user read goes to onLoginInSuccess with the site.
  void initSnsEngineWithSupportSite(int64_t site, bool whetherOpenAuthPage);
  // Prepares the site's engine; for QQ true when the stored session is valid, else the
  // authorization page is opened and the answer is false. Other sites: false.
  bool initSnsEngineWithSupportSite(int64_t site);
  void openAuthPage(int64_t site);
  // Signs out of Weibo (2, with the stored token when there is one) or QQ (8, dropping the QQ
  // session object); other sites: nothing.
  virtual void loginOut(int64_t site);
  // Tells the delegate the site is signed out.
  void loginOutSite(int64_t site);
  // Tells the delegate the Weibo authorization was cancelled.
  void onCancle();

  // The WeChat login service the sign-in uses (made on first use).
  std::shared_ptr<VZWXLoginService> wxLoginService();
  const std::shared_ptr<TencentOAuth>& tencentOAuth() const { return tencentOAuth_; }
  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }
  bool isOauthSina() const { return isOauthSina_; }
  void setIsOauthSina(bool value) { isOauthSina_ = value; }

  // SDK call-backs.
  void onResp(const BaseResp& resp) override;
  void onResp(const QQBaseResp& resp) override;
  void didReceiveWeiboResponse(const WBBaseResponse& response) override;
  void tencentDidLogin() override;
  void tencentDidNotLogin(bool cancelled) override;
  void tencentDidLogout() override;
  void getUserInfoResponse(const std::string& jsonResponse) override;
  void addShareResponse(const APIResponse& response) override;
  void sharerDidCompleteWithResults(const std::string& postId) override;
  void request(WBHttpRequest& request, const std::string& dataResult) override;
  void request(WBHttpRequest& request, const kit::Error& error) override;

 private:
  // Sends the web page with the title and description, with the application's icon as its
  // thumbnail when asked.
  void sendWebpage(const std::string& url, const std::string& title, const std::string& description,
                   const std::string& thumbData, bool isFriend);
  void sendPostToWX(const VZShareData& data, const std::string& title, bool isFriend, bool pageWithoutAddress);
  void sendWithKeptRequest(const std::shared_ptr<WXMediaMessage>& message, bool isFriend, const std::string& text);
  void sendQQNews(const std::string& url, const std::string& title, const std::string& description,
                  const std::string& previewData, bool toZone);
  void sendWXAuthorization();
  void restoreQQSession();
  void checkWXAccesstoken(const nlohmann::json& tokenAnswer);
  void refreshWXToken(const nlohmann::json& tokenAnswer);
  void WXLogin(const nlohmann::json& tokenAnswer);
  void reportLoginFailed(int64_t site, const nlohmann::json& object);
  // Runs the report with the delegate (when one is set) on the main thread.
  void report(std::function<void(VZResultDelegate&)> call);
  void sendToWeibo(const std::shared_ptr<VZShareData>& data, std::shared_ptr<const kit::Image> picture,
                   const std::string& signature);
  // Makes the QQ engine a QQ share uses, fills in the user name and builds the news object.
  std::shared_ptr<SendMessageToQQReq> qqNewsRequest(const std::shared_ptr<VZShareData>& data,
                                                    const std::string& defaultTitle, bool forFriend);
  void makeQQEngine();

  std::vector<BannerShare> bannerShares_;
  std::weak_ptr<VZResultDelegate> delegate_;
  std::mutex delegateMu_;
  std::shared_ptr<SendMessageToWXReq> req_;
  std::shared_ptr<VZWXLoginService> wxLoginService_;
  std::shared_ptr<TencentOAuth> tencentOAuth_;
  std::shared_ptr<GlobalDataModel> gdm_;
  // Fetches the pictures of page shares off the main thread.
  std::shared_ptr<lq::HTTPClient> pictureClient_;
  std::string wxState_;
  // New WeChat authorizations a refresh may still start for the sign-in the user began.
  int wxRetriesLeft_ = 0;
  // An authorization the sync page started for binding only (no profile is asked).
  bool isOauthSina_ = false;
};
