#include "share/VZSnsModel.h"

#include <nlohmann/json.hpp>

#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "wechat/WXApi.h"
#include "wechat/WXApiObject.h"

std::shared_ptr<VZSnsModel> VZSnsModel::shareInstance() {
  return kit::Singleton<VZSnsModel>::get();
}

void VZSnsModel::shareBannerWithUrl(const std::string& url, const std::string& title, bool isFriend,
                                    std::shared_ptr<const nlohmann::json> shareDic) {
  bannerShares_.push_back(BannerShare{url, title, isFriend, shareDic});
  const bool withPicture = shareDic && shareDic->is_object() && shareDic->contains("imgurl");
  if (!withPicture) {
    sendWebpage(url, title, title, true, isFriend);
    return;
  }
  // The picture at "imgurl" becomes the thumbnail once the share subsystem downloads it.
  auto desc = shareDic->find("descContent");
  sendWebpage(url, title, desc != shareDic->end() && desc->is_string() ? desc->get<std::string>() : std::string(),
              false, isFriend);
}

void VZSnsModel::sendWebpage(const std::string& url, const std::string& title, const std::string& description,
                             bool withIcon, bool isFriend) {
  auto message = std::make_shared<WXMediaMessage>();
  message->title = title;
  message->description = description;
  if (auto icon = withIcon ? kit::Bundle::main().pathForResource("Icon", "png") : std::nullopt)
    message->thumbData = kit::fs::readFile(*icon).value_or(std::string());
  auto page = std::make_shared<WXWebpageObject>();
  page->webpageUrl = url;
  message->mediaObject = page;
  auto request = std::make_shared<SendMessageToWXReq>();
  request->bText = false;
  request->text = "来自甲漆坊的分享";
  request->message = message;
  request->scene = isFriend ? WXSceneTimeline : WXSceneSession;
  WXApi::sendReq(request);
}
