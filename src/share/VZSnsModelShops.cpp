/*
 * Shares pages other than posts, such as style, group deal and shop details, banners, red packets,
 * recommendations and invitations to the app. The methods compose address, title, description and
 * thumbnail; most WeChat pages then go through sendWebpage and QQ ones through sendQQNews, while
 * Weibo messages are built in place. Detail and banner shares are recorded in bannerShares_ before
 * they are sent. A banner with its own picture is the one case that is sent later, after a
 * download, so its code must not depend on the caller's objects still existing.
 */
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Settings.h"
#include "lq/HTTPClient.h"
#include "service/VZInterface.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"

namespace {

constexpr const char* kWXRequestText = "来自甲漆坊的分享";
constexpr const char* kRewardRequestText = "甲漆坊";
constexpr const char* kGoodsDescription =
    "大闺蜜们！姐这次不用在美甲店排队浪费青春了，和我一起将大把的时间留给约会逛街好么？";
constexpr const char* kShopDescription =
    "亲，店里的小伙伴费尽心机设计的美甲款式只为求得各女王小主美萝莉的欢心，快来店里受宠吧~";
constexpr const char* kInviteText =
    "欢迎光顾这颗自由生长的美甲星球，快与我一起共享海量美图，了解趋势风潮，结交美甲爱好者，开掌上美甲店吧~";
constexpr const char* kQQInviteTitle = "甲漆坊最炫指尖派对，等你来加入";

std::string api(const char* key) {
  return VZInterface::sharedInstance()->getAPIWithKey(key).value_or("");
}

// A value as "%@" prints it in a text sent to a network.
std::string printed(const std::optional<std::string>& text) {
  return text.value_or("(null)");
}

std::string appStoreLink() {
  return kit::Settings::shared().string("app_store_link").value_or("");
}

// The application's icon: its file's bytes, or re-encoded as JPEG (quality 1.0) or PNG.
std::string iconBytes() {
  // A missing or unreadable icon gives empty bytes, and the message is still sent, with an empty
  // thumbnail.
  auto path = kit::Bundle::main().pathForResource("Icon", "png");
  return path ? kit::fs::readFile(*path).value_or("") : std::string();
}

// Decodes the icon file and encodes it again as JPEG for the QQ and Weibo invitations. An icon
// that cannot be decoded or encoded gives an empty string.
std::string iconJPEG() {
  auto icon = kit::Image::imageWithData(iconBytes());
  return icon ? kit::jpegRepresentation(*icon, 1.0).value_or("") : std::string();
}

// Shared by both ways of sharing a style, so their titles stay alike. Missing parts appear as
// (null) in the text.
std::string goodsTitle(const std::optional<std::string>& storeName, const std::optional<std::string>& title) {
  return "我刚在甲漆坊上的" + printed(storeName) + "预约了“" + printed(title) + "”风格的美甲";
}

}  // namespace

// Makes a new message and page for each share, while the request around them is the one
// sendWithKeptRequest reuses.
void VZSnsModel::sendWebpage(const std::string& url, const std::string& title, const std::string& description,
                             const std::string& thumbData, bool isFriend) {
  auto message = std::make_shared<WXMediaMessage>();
  message->title = title;
  message->description = description;
  message->thumbData = thumbData;
  auto page = std::make_shared<WXWebpageObject>();
  page->webpageUrl = url;
  message->mediaObject = page;
  sendWithKeptRequest(message, isFriend, kWXRequestText);
}

// The type chooses the class expected of the item, the texts and the page: 0 is a style, 2 a group
// deal, 1 and 3 a shop. Type 0 with id 15 gives the configured address followed by
// /style/styledetail.html?id=15. Another type leaves the texts empty and puts the id straight
// after the configured address.
void VZSnsModel::shareDetailWith(const std::string& id, int64_t type, bool isFriend,
                                 const std::shared_ptr<kit::Object>& item) {
  std::string url = api("onLineDetailShare");
  std::string title, description;
  if (type == 0) {
    // An item of another class casts to null and is treated like a missing one: the texts print
    // (null), but the share still goes out.
    auto goods = std::dynamic_pointer_cast<VZSubscribeListItem>(item);
    title = goodsTitle(goods && goods->store_info ? goods->store_info->store_name : std::nullopt,
                       goods ? goods->goods_title : std::nullopt);
    description = kGoodsDescription;
    url += "/style/styledetail.html?id=";
  } else if (type == 2) {
    auto deal = std::dynamic_pointer_cast<VZCouponsItem>(item);
    const auto shop = deal && deal->store_info ? deal->store_info->store_name : std::nullopt;
    // The deal and its price can each be missing, so both are tested before the price is read and
    // formatted.
    const std::string price = deal && deal->real_price ? vzmoney::shortYuanText(*deal->real_price) : "(null)";
    title = "【团购】" + printed(shop) + " 开团啦～姐妹们，速来抢！仅售" + price + "元！";
    description = printed(deal ? deal->coupons_name : std::nullopt) + "！这么优惠的潮爆款，姐妹们快跟我一起做吧！";
    url += "/GroupPurchase/groupdetails.html?id=";
  } else if (type == 1 || type == 3) {
    auto shop = std::dynamic_pointer_cast<VZShopProfileItem>(item);
    title = printed(shop ? shop->store_name : std::nullopt) + "的忙碌与快乐你可知晓？";
    description = kShopDescription;
    // Types 1 and 3 share the shop texts and differ only in the page they open.
    url += type == 3 ? "/shop/v_index.html?id=" : "/shop/index.html?id=";
  }
  // The id comes last for all types, so a path added above has to end with its id parameter.
  url += id;
  // Recorded before the request is sent, so the entry does not depend on whether WeChat accepts
  // it. The null marks a share without a banner dictionary.
  bannerShares_.push_back(BannerShare{url, title, isFriend, nullptr});
  sendWebpage(url, title, description, iconBytes(), isFriend);
}

// Produces the same message as shareDetailWith does for type 0, but from separate values instead
// of a VZSubscribeListItem. The page path is written out in both places and has to be changed in
// both.
void VZSnsModel::shareDetailWithGoodsId(const std::optional<std::string>& goodsId,
                                        const std::optional<std::string>& storeName,
                                        const std::optional<std::string>& goodsTitleText, bool isFriend) {
  const std::string url = api("onLineDetailShare") + "/style/styledetail.html?id=" + printed(goodsId);
  const std::string title = goodsTitle(storeName, goodsTitleText);
  bannerShares_.push_back(BannerShare{url, title, isFriend, nullptr});
  sendWebpage(url, title, kGoodsDescription, iconBytes(), isFriend);
}

void VZSnsModel::shareBannerWithUrl(const std::string& url, const std::string& title, bool isFriend,
                                    std::shared_ptr<const nlohmann::json> shareDic) {
  bannerShares_.push_back(BannerShare{url, title, isFriend, shareDic});
  // The record above keeps the title as it was given; only the message replaces a blank one with
  // an empty string.
  const std::string shownTitle = VZStringUtil::shareInstance()->isNONil(title) ? title : std::string();
  // A default iterator is used when there is no object to search. The next condition tests the
  // dictionary first, so that iterator is never compared with end().
  const auto picture = shareDic && shareDic->is_object() ? shareDic->find("imgurl") : nlohmann::json::const_iterator{};
  if (!shareDic || !shareDic->is_object() || picture == shareDic->end()) {
    // Without an imgurl entry the message leaves at once, with the title doubling as description
    // and the application's icon as thumbnail.
    sendWebpage(url, shownTitle, shownTitle, iconBytes(), isFriend);
    return;
  }
  auto desc = shareDic->find("descContent");
  // The type is tested before get, which throws on a value that is not a string. A description or
  // picture address of another type thus counts as empty.
  const std::string description = desc != shareDic->end() && desc->is_string() ? desc->get<std::string>() : "";
  const std::string address = picture->is_string() ? picture->get<std::string>() : std::string();
  // The page's picture is fetched off the main thread; the message leaves once it arrived, or
  // without a thumbnail when the fetch failed.
  auto self = weakSelf<VZSnsModel>();
  // The values are copied and the model is held weakly, since the download may finish after this
  // method has returned. If the model is gone by then, nothing is sent.
  auto send = [self, url, shownTitle, description, isFriend](const std::string& thumb) {
    if (auto model = self.lock()) model->sendWebpage(url, shownTitle, description, thumb, isFriend);
  };
  // An imgurl that is empty or not text means no thumbnail at all; the icon is used only when the
  // entry is absent.
  if (address.empty()) {
    send("");
    return;
  }
  // Created for the first banner that needs a download and kept as a member, so it outlives this
  // call while the request is running and serves later banners too.
  if (!pictureClient_) pictureClient_ = std::make_shared<lq::HTTPClient>();
  lq::HTTPRequest request;
  request.url = address;
  // Falls back to 20 seconds when the setting is absent.
  request.timeoutSeconds = kit::Settings::shared().number("request_timeout", 20);
  pictureClient_->send(request, lq::ResponseReader::raw(), [send](const lq::HTTPResult& result) {
    send(result.ok() ? result.response.body : std::string());
  });
}

// The final true selects the timeline, so a red packet is offered to all contacts there and not to
// one chat.
void VZSnsModel::shareRedPackeg(const std::optional<std::string>& redPacketId) {
  sendWebpage(api("onLineShareRed") + printed(redPacketId), "指尖生花，抢美甲红包福利",
              "亲，我在甲漆坊花银子换来了你的红包，还不快来抢", iconBytes(), true);
}

// The kind selects the network: 0 is the WeChat timeline, 1 a WeChat chat, 2 the QQ zone, 3 a QQ
// friend and 4 Weibo; other values do nothing. A null payload is accepted and behaves like one
// whose fields are all missing.
void VZSnsModel::shareRecommendFriendsWith(int64_t kind, const std::shared_ptr<VZShareData>& data) {
  const auto title = data ? data->postTitle : std::nullopt;
  const auto description = data ? data->content : std::nullopt;
  const auto address = data ? data->shareUrlString : std::nullopt;
  switch (kind) {
    case 0:
    case 1: {
      auto message = std::make_shared<WXMediaMessage>();
      // On the timeline the description takes the title's place if there is one, the same choice
      // sentToWX makes. A chat keeps the title.
      message->title = kind == 0 && description ? *description : title.value_or("");
      message->description = description.value_or("");
      message->thumbData = iconBytes();
      auto page = std::make_shared<WXWebpageObject>();
      page->webpageUrl = address.value_or("");
      message->mediaObject = page;
      sendWithKeptRequest(message, kind == 0, kRewardRequestText);
      return;
    }
    case 2:
    case 3:
      sendQQNews(address.value_or(""), title.value_or(""), description.value_or(""), iconBytes(), kind == 2);
      return;
    case 4: {
      auto message = WBMessageObject::message();
      // Title T, description D and address U give the text "T,DU". Missing parts print as (null)
      // here, whereas the other kinds leave them empty.
      message->text = printed(title) + "," + printed(description) + printed(address);
      message->imageObject = std::make_shared<WBImageObject>();
      message->imageObject->imageData = iconBytes();
      WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage(message));
      return;
    }
    default:
      return;
  }
}

// Makes a new engine before the request, as qqNewsRequest does, but carries the preview as picture
// bytes where qqNewsRequest passes an address.
void VZSnsModel::sendQQNews(const std::string& url, const std::string& title, const std::string& description,
                            const std::string& previewData, bool toZone) {
  makeQQEngine();
  auto news = std::make_shared<QQApiNewsObject>();
  news->url = url;
  news->title = title;
  news->description = description;
  news->previewImageData = previewData;
  news->targetContentType = QQApiURLTargetTypeNews;
  auto request = SendMessageToQQReq::reqWithContent(news);
  if (toZone) {
    QQApiInterface::SendReqToQZone(request);
  } else {
    QQApiInterface::sendReq(request);
  }
}

void VZSnsModel::initFriendToUseAppisFriend(bool isFriend) {
  auto message = std::make_shared<WXMediaMessage>();
  message->title = "甲漆坊最炫指尖派对，邀你一起狂欢~";
  message->description = kInviteText;
  message->thumbData = iconBytes();
  auto page = std::make_shared<WXWebpageObject>();
  page->webpageUrl = appStoreLink();
  message->mediaObject = page;
  // Uses a request of its own, so the kept one still holds the last share. bText is false because
  // the request carries a media message and not plain text.
  auto request = std::make_shared<SendMessageToWXReq>();
  request->bText = false;
  request->message = message;
  request->scene = isFriend ? WXSceneTimeline : WXSceneSession;
  WXApi::sendReq(request);
}

// The invitation reads the same for every payload; the payload merely gets a missing user name
// filled in, and may be null.
void VZSnsModel::inviteQQUseApp(const std::shared_ptr<VZShareData>& data) {
  if (data && !data->userName) data->userName = GlobalDataModel::sharedInstance()->userName();
  sendQQNews(appStoreLink(), kQQInviteTitle, std::string(kInviteText) + "！", iconJPEG(), true);
}

void VZSnsModel::inviteQQFriendUseApp(const std::shared_ptr<VZShareData>& data) {
  if (data && !data->userName) data->userName = GlobalDataModel::sharedInstance()->userName();
  sendQQNews(appStoreLink(), kQQInviteTitle, kInviteText, iconJPEG(), false);
}

void VZSnsModel::inviteSinaUseApp(const std::shared_ptr<VZShareData>&) {
  auto message = WBMessageObject::message();
  message->text = std::string(kInviteText) + "来自#甲漆坊#手机应用@甲漆坊APP" + appStoreLink();
  message->imageObject = std::make_shared<WBImageObject>();
  message->imageObject->imageData = iconJPEG();
  auto request = WBSendMessageToWeiboRequest::requestWithMessage(message);
  // Lets the SDK lead a user without the Weibo app to its install page. The Weibo recommendation
  // above does not set this.
  request->shouldOpenWeiboAppInstallPageIfNotInstalled = true;
  WeiboSDK::sendRequest(request);
}

bool VZSnsModel::installWeiXin() const {
  return WXApi::isWXAppInstalled();
}

std::string VZSnsModel::getWeiXinUrl() const {
  return WXApi::getWXAppInstallUrl();
}
