/*
 * Builds the share message for one post and hands it to the WeChat, Weibo, QQ or Facebook SDK. The
 * share methods return on a null payload, then choose title, text and picture, with helpers
 * deriving the page address, the picture address and a reduced thumbnail. WeChat messages leave
 * through sendWithKeptRequest, which reuses one request object, while QQ messages come from
 * qqNewsRequest, which makes a new engine first. Results arrive later in SDK callbacks and reach
 * the delegate through report, which delivers on the main thread.
 */
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+addition.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/stores/Settings.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "lq/HTTPRequest.h"
#include "lq/images/ImageCache.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareContentUtl.h"
#include "share/VZShareData.h"
#include "share/VZSnsData.h"
#include "share/VZSnsModel.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kLikeTitle = "甲漆坊里的美甲款式太有爱了！";
constexpr const char* kQQZoneTitle = "来自甲漆坊的美图！";
constexpr const char* kQQZonePostTitle = "我在甲漆坊上分享了一张美图,朋友们快来给我点赞吧！~";
constexpr const char* kWXRequestText = "来自甲漆坊的分享";
// Thumbnail limits: a picture wider than limit/100 times its height is scaled to the limit's
// height instead of to the standard width.
constexpr int64_t kThumbWidth = 200;
constexpr int64_t kWXThumbLimit = 640;
constexpr int64_t kWeiboThumbLimit = 350;
constexpr int64_t kWeiboTextLimit = 140;
constexpr int64_t kQQZonePostTextLimit = 80;

// An address that is not configured becomes an empty string, so callers can concatenate without a
// check and get just the rest of the text.
std::string api(const char* key) {
  return VZInterface::sharedInstance()->getAPIWithKey(key).value_or("");
}

bool present(const std::optional<std::string>& text) {
  return text && !text->empty();
}

// The picture of the payload's size on the image server, width first as the image server reads it.
std::string sizedPictureAddress(const VZShareData& data) {
  return VZShareContentUtl::getImageSaveId(data.imageId.value_or(""), lq::convert::digits(data.imageWidth),
                                           lq::convert::digits(data.imageHeight));
}

// The post's share page, the page's address escaped and the id appended; nothing without an id.
std::optional<std::string> postPageAddress(const VZShareData& data) {
  // postId is read below without a check of its own, so this relies on getQQZoneContentUR giving
  // nothing when the post has no id.
  auto page = VZShareContentUtl::getQQZoneContentUR(data);
  if (!page) return std::nullopt;
  return *page + *data.postId;
}

// Accepts an address that has a scheme separator and that escaping leaves unchanged. One that
// still holds a character escapeURL would replace differs from its escaped form and is refused.
bool isValidURL(const std::string& address) {
  return address.find("://") != std::string::npos && lq::form::escapeURL(address) == address;
}

// The thumbnail of a picture: 200 wide, or `limit` high for a picture more than limit/100 times
// as wide as high; never enlarged.
kit::ImagePtr thumbnail(const kit::ImagePtr& picture, int64_t limit) {
  if (!picture || picture->isEmpty()) return nullptr;
  const kit::Size size = picture->size();
  int64_t width = kThumbWidth;
  // The ratio is compared in hundredths, and the height test keeps the division from zero. With
  // limit 640, a 7000 x 1000 picture gives 700, so the width becomes 7000 * 640 / 1000 = 4480,
  // which makes it 640 high. A 6400 x 1000 picture gives exactly 640, is not over the limit and is
  // scaled to 200 wide.
  if (size.height > 0 && size.width * 100 / size.height > limit)
    width = static_cast<int64_t>(size.width * limit / size.height);
  return scaleImageWith(picture, width);
}

}  // namespace

// Takes the delegate's mutex because SDK and network answers may look the delegate up from other
// threads. A report still waiting in the main loop finds no delegate afterwards and delivers
// nothing.
void VZSnsModel::releaseDelegate() {
  std::lock_guard lock(delegateMu_);
  delegate_.reset();
}

// Runs the call before returning when already on the main thread, otherwise posts it there. The
// model is held weakly and the delegate is looked up at delivery, so a pending report neither
// keeps the model alive nor reaches a delegate that was replaced meanwhile.
void VZSnsModel::report(std::function<void(VZResultDelegate&)> call) {
  auto deliver = [self = weakSelf<VZSnsModel>(), call = std::move(call)] {
    auto model = self.lock();
    if (!model) return;
    if (auto d = model->delegate()) call(*d);
  };
  if (kit::isMainThread()) {
    deliver();
  } else {
    kit::RunLoop::main().post(std::move(deliver));
  }
}

std::shared_ptr<VZSnsData> VZSnsModel::getSnsData(int64_t site) {
  auto data = std::make_shared<VZSnsData>();
  data->site = site;
  data->isSync = data->getSyncStatus();
  if (site == VZSupportSiteQQZone) {
    // The reads below use the engine without a check, so they need this call to create it. Passing
    // false restores the stored session and opens no authorization page.
    if (!tencentOAuth_) initSnsEngineWithSupportSite(VZSupportSiteQQZone, false);
    // Empty or zero session values are skipped, so the record keeps what it was constructed with.
    if (!tencentOAuth_->openId.empty()) data->thirdUid = tencentOAuth_->openId;
    if (!tencentOAuth_->accessToken.empty()) data->accessToken = tencentOAuth_->accessToken;
    if (tencentOAuth_->expirationDate > 0) data->expTime = tencentOAuth_->expirationDate;
  }
  return data;
}

// Weibo comes first, QQ second. Both records are built anew on each call, so a change to a
// returned one does not show up in the next list.
std::vector<std::shared_ptr<VZSnsData>> VZSnsModel::getSnsDatas() {
  return {getSnsData(VZSupportSiteSina), getSnsData(VZSupportSiteQQZone)};
}

// ---- WeChat ----

void VZSnsModel::sentToWX(const std::shared_ptr<VZShareData>& data, bool isFriend) {
  if (!data) return;
  MobClick::event("sharetoweixin");
  // isFriend selects the timeline, not a single chat: there the post's content serves as the
  // title, while a chat gets postTitle. Blank text falls back to kLikeTitle.
  const auto& titleSource = isFriend ? data->content : data->postTitle;
  const std::string title =
      VZStringUtil::shareInstance()->isNONil(titleSource) ? *titleSource : std::string(kLikeTitle);
  sendPostToWX(*data, title, isFriend, true);
}

// Differs from sentToWX in two ways: a missing title stays empty, and a page is attached only when
// the post has a valid address.
void VZSnsModel::sentToWXWithImageText(const std::shared_ptr<VZShareData>& data, bool isFriend) {
  if (!data) return;
  MobClick::event("sharetoweixin");
  sendPostToWX(*data, data->postTitle.value_or(""), isFriend, false);
}

void VZSnsModel::sendPostToWX(const VZShareData& data, const std::string& title, bool isFriend,
                              bool pageWithoutAddress) {
  const std::string description = VZStringUtil::shareInstance()->isNONil(data.content)
                                      ? *data.content
                                      : std::string(VZShareContentUtl::browseText());
  auto message = std::make_shared<WXMediaMessage>();
  message->title = title;
  message->description = description;
  const auto address = postPageAddress(data);
  const bool validAddress = address && isValidURL(*address);
  // With pageWithoutAddress set, a page object is attached even if no valid address exists, and
  // its webpageUrl is then left as constructed. Otherwise the message goes out with texts and
  // thumbnail only.
  if (validAddress || pageWithoutAddress) {
    auto page = std::make_shared<WXWebpageObject>();
    if (validAddress) page->webpageUrl = *address;
    message->mediaObject = page;
  }
  if (auto thumb = thumbnail(data.shareImage, kWXThumbLimit))
    message->thumbData = kit::jpegRepresentation(*thumb, 0.9).value_or("");
  sendWithKeptRequest(message, isFriend, kWXRequestText);
}

void VZSnsModel::sendWithKeptRequest(const std::shared_ptr<WXMediaMessage>& message, bool isFriend,
                                     const std::string& text) {
  // The request object outlives the call and is reused, so scene, text and message are all
  // overwritten each time. A further field set here has to be set on every call too, or its value
  // would carry over into the next share.
  if (!req_) req_ = std::make_shared<SendMessageToWXReq>();
  req_->scene = isFriend ? WXSceneTimeline : WXSceneSession;
  req_->text = text;
  req_->message = message;
  WXApi::sendReq(req_);
}

// ---- Weibo ----

void VZSnsModel::sendToWeibo(const std::shared_ptr<VZShareData>& data, kit::ImagePtr picture,
                             const std::string& signature) {
  // The limit of 140 is given to getContent for the post's text; the page address, post id and
  // signature are appended after it.
  const std::string text = VZShareContentUtl::getContent(*data, std::nullopt, kWeiboTextLimit) + api("onLineShare") +
                           data->postId.value_or("") + signature;
  auto message = WBMessageObject::message();
  message->text = text;
  message->imageObject = std::make_shared<WBImageObject>();
  // The image object is attached in any case, but its data is set only when a thumbnail could be
  // made.
  if (auto thumb = thumbnail(picture, kWeiboThumbLimit))
    message->imageObject->imageData = kit::jpegRepresentation(*thumb, 0.5).value_or("");
  WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage(message));
}

void VZSnsModel::shareToSina(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>&) {
  if (!data) return;
  auto session = GlobalDataModel::sharedInstance();
  // A signed-in user is named as the one who shares; without a login the signature names the
  // payload's user as the author. A missing name leaves that place empty.
  const std::string signature = session->isLogin() ? "甲漆坊用户" + session->userName().value_or("") + "的分享"
                                                   : "甲漆坊用户" + data->userName.value_or("") + "的作品";
  sendToWeibo(data, data->shareImage, signature);
}

void VZSnsModel::shareToSinaPost(const std::shared_ptr<VZShareData>& data) {
  if (!data) return;
  // Prefers the picture of the payload's size if the disk cache holds it, and uses the payload's
  // own picture otherwise. No download is started here. Unlike shareToSina, the signature names
  // the author even when someone is signed in.
  kit::ImagePtr picture = lq::ImageCache::sharedImageCache()->imageFromDiskCacheForKey(sizedPictureAddress(*data));
  if (!picture) picture = data->shareImage;
  sendToWeibo(data, picture, "甲漆坊用户" + data->userName.value_or("") + "的作品");
}

// ---- QQ ----

void VZSnsModel::makeQQEngine() {
  // Replaces an existing engine together with the session values it held. A caller that needs the
  // stored session restores it afterwards, as initSnsEngineWithSupportSite does.
  tencentOAuth_ = kit::make<TencentOAuth>();
  tencentOAuth_->initWithAppId(kit::Settings::shared().string("qq_app_id").value_or(""),
                               std::dynamic_pointer_cast<TencentSessionDelegate>(self<VZSnsModel>()));
}

std::shared_ptr<SendMessageToQQReq> VZSnsModel::qqNewsRequest(const std::shared_ptr<VZShareData>& data,
                                                              const std::string& defaultTitle, bool forPost) {
  makeQQEngine();
  // Writes to the caller's payload, not to a copy, so the name is still there after the share. An
  // existing name is kept.
  if (!data->userName) data->userName = GlobalDataModel::sharedInstance()->userName();
  auto news = std::make_shared<QQApiNewsObject>();
  const auto address = postPageAddress(*data);
  if (address && isValidURL(*address)) news->url = *address;
  news->targetContentType = QQApiURLTargetTypeNews;
  // A post gets text limited to 80 and the picture in the payload's size; other shares get
  // getContentWithData's text and the picture address ending in _300_300.
  if (forPost) {
    news->title = VZStringUtil::shareInstance()->isNONil(data->postTitle) ? *data->postTitle : defaultTitle;
    news->description = VZShareContentUtl::getContent(*data, std::nullopt, kQQZonePostTextLimit);
    news->previewImageURL = sizedPictureAddress(*data);
  } else {
    news->title = present(data->postTitle) ? *data->postTitle : defaultTitle;
    news->description = VZShareContentUtl::getContentWithData(*data);
    news->previewImageURL = api("onLineImageApi") + data->imageId.value_or("") + "_300_300";
  }
  return SendMessageToQQReq::reqWithContent(news);
}

void VZSnsModel::shareToQQFriend(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>&) {
  if (!data) return;
  MobClick::event("sharetoqq");
  QQApiInterface::sendReq(qqNewsRequest(data, kLikeTitle, false));
}

void VZSnsModel::shareToQQZone(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>&) {
  if (!data) return;
  MobClick::event("sharetoqq");
  QQApiInterface::SendReqToQZone(qqNewsRequest(data, kQQZoneTitle, false));
}

void VZSnsModel::shareToQQZonePost(const std::shared_ptr<VZShareData>& data, const std::optional<std::string>&) {
  if (!data) return;
  auto request = qqNewsRequest(data, kQQZonePostTitle, true);
  MobClick::event("sharetoqq");
  QQApiInterface::SendReqToQZone(request);
}

void VZSnsModel::addShareResponse(const APIResponse& response) {
  if (response.retCode == 0) {
    report([](VZResultDelegate& d) { d.onPublishFinished(VZSupportSiteQQZone); });
  } else {
    // The message is copied into the closure because the response may be gone by the time the main
    // loop runs it.
    report([message = response.errorMsg](VZResultDelegate& d) { d.onPublishFailed(VZSupportSiteQQZone, message); });
  }
}

// ---- Facebook ----

void VZSnsModel::shareTOFaceBook(const std::shared_ptr<VZShareData>& data) {
  if (!data) return;
  auto content = std::make_shared<FBSDKShareLinkContent>();
  // The shared post's page; the service's web site when the payload names no post.
  const auto page = postPageAddress(*data);
  // An address that fails isValidURL also falls back to the web site, and an unset web_site leaves
  // the link empty.
  content->contentURL = page && isValidURL(*page) ? *page : kit::Settings::shared().string("web_site").value_or("");
  content->contentDescription = data->content.value_or("");
  content->contentTitle = data->userName.value_or("");
  content->imageURL = sizedPictureAddress(*data);
  FBSDKShareAPI::shareWithContent(content, std::dynamic_pointer_cast<FBSDKSharingDelegate>(self<VZSnsModel>()));
}

void VZSnsModel::sharerDidCompleteWithResults(const std::string&) {
  report([](VZResultDelegate& d) { d.evalutionShareSuccess(); });
}

// ---- Share answers ----

void VZSnsModel::onResp(const QQBaseResp& resp) {
  // WeChat answers have their own onResp overload. Here QQ share answers with result "0" are
  // passed on as success, and other answers cause no delegate call.
  if (!dynamic_cast<const SendMessageToQQResp*>(&resp)) return;
  if (resp.result == "0") report([](VZResultDelegate& d) { d.evalutionShareSuccess(); });
}
