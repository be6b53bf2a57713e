#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "tencent/QQApiInterface.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

// The social singleton: the delegate of the social SDKs and the sender of shares to them.
class VZSnsModel : public kit::Object, public WXApiDelegate, public QQApiInterfaceDelegate, public WeiboSDKDelegate {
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

 private:
  std::vector<BannerShare> bannerShares_;
};
