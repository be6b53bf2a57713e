// Sending from the camera-result post page: the GIF's upload, the post, the share and the
// save-and-share page.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/UserDefaults.h"
#include "lq/Convert.h"
#include "post/service/VZPostService.h"
#include "publish/VZPostVC.h"
#include "publish/VZSaveAndShareVC.h"
#include "service/VZAnswer.h"
#include "service/VZServices.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "ui/controls/VZCameraBasetTextView.h"
#include "ui/photo/GifView.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

// Shown before anything is sent, when the network check fails; the text below it is the fallback
// for a request that was answered without a usable message.
constexpr const char* kNoNetwork = "您当前没有网络,请检查您的网络!~";
constexpr const char* kNetworkTrouble = "网络异常,请检查您的网络!~";

// The answer's message under `key` when it has a text there, else the general network text.
std::string messageOf(const json& response, const char* key) {
  // A missing text and an empty one are treated alike, so the tip is never blank. The key is a
  // parameter because the upload's answers are read under "message" and the post's failure under
  // "msg".
  const auto text = lq::convert::textOf(vzanswer::member(response, key));
  return text && !text->empty() ? *text : kNetworkTrouble;
}

}  // namespace

const std::shared_ptr<VZPostService>& VZPostVC::postService() {
  vzservices::madeOnce(postService_);
  return postService_;
}

// Checks the network, then the picture on disk, and puts up the loading view only once both hold,
// so the early returns have nothing to hide. On success the loading view stays up through the
// upload and the post that follows it; each failure path takes it down itself.
void VZPostVC::handleConfirmBtnAction() {
  if (!checkNetWork()) {
    showErrorTip(*this, kNoNetwork);
    return;
  }
  const auto path = kit::UserDefaults::standard().stringForKey(kGifPathKey);
  const auto data = path ? kit::fs::readFile(*path) : std::nullopt;
  if (!data || data->empty()) {
    // Nothing was saved, so there is nothing to send.
    showErrorTip(*this, "保存失败");
    return;
  }
  showLoadingView(*this, "帖子发送中 . . .", true);
  auto service = postService();
  service->setImageDataForUpLoading(*data);
  // Both answer blocks hold the page strongly, so it outlives the upload even if the user leaves
  // meanwhile.
  auto page = self<VZPostVC>();
  service->sendImageWithRetryDictionary(
      nullptr,
      [page](const std::string&, const json& response) {
        const json* content = vzanswer::contentObject(response);
        // The id must be present and not null, since the slide built from this answer refers to
        // the upload by it.
        if (content && content->contains("file_id") && !(*content)["file_id"].is_null()) {
          page->setPostWithArray({*content});
          return;
        }
        // An upload without an id stored nothing: no post can be made of it.
        hidLoadingView(*page);
        showErrorTip(*page, messageOf(response, "message"));
      },
      [page](const std::optional<kit::Error>&, const json& response) {
        hidLoadingView(*page);
        showErrorTip(*page, messageOf(response, "message"));
      });
}

// Builds the post from the upload answers, one slide for each distinct answer, and sends it with
// the page's tags and texts.
void VZPostVC::setPostWithArray(const std::vector<json>& contents) {
  json parameters = json::object();
  parameters["store_id"] = "0";
  std::string tags;
  // Every tag is followed by "#", the last one too: the tags A and B become "A#B#". With no tags
  // the parameter is left out altogether.
  for (const auto& tag : tagsArray_) tags += tag + "#";
  if (!tags.empty()) parameters["tags"] = tags;

  json slides = json::array();
  std::vector<json> seen;
  for (const auto& content : contents) {
    // Answers are compared as whole JSON values, so a repeated one gives a single slide and the
    // first occurrence keeps its place.
    if (std::find(seen.begin(), seen.end(), content) != seen.end()) continue;
    seen.push_back(content);
    auto value = [&](const char* key) { return lq::convert::describe(vzanswer::member(content, key)); };
    slides.push_back({{"type", value("mime")},
                      {"file_id", value("file_id")},
                      {"width", value("width")},
                      {"height", value("height")},
                      {"meta_id", value("id")}});
  }
  const std::string description = descriptionTextView_ ? descriptionTextView_->text() : std::string();
  // The keys are shifted against the page's fields: the title goes under "topic_title" and the
  // description under "title".
  const json postContent = {{"topic_title", titleTextView_ ? titleTextView_->text() : std::string()},
                            {"title", description},
                            {"slide", slides}};
  // The content travels as a JSON text inside the parameters, not as a nested object.
  parameters["post_content"] = postContent.dump();

  // The success block takes the page weakly and does nothing once it is gone; the failure block
  // keeps it alive to show its tip.
  auto weak = weakSelf<VZPostVC>();
  auto page = self<VZPostVC>();
  postService()->sendNewPostWithDictionary(
      parameters,
      [weak, description](const std::string&, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        self->prepareToShareWithResponseObject(response, description);
      },
      [page](const std::optional<kit::Error>&, const json& response) {
        MobClick::event("publishFail");
        hidLoadingView(*page);
        showErrorTip(*page, messageOf(response, "msg"));
      });
}

// With no toggle selected the save-and-share page is pushed at once; otherwise one data object is
// filled and queued for the chosen network. The toggles are read without a null check, so they
// must have been built.
void VZPostVC::prepareToShareWithResponseObject(const json& response, const std::string& content) {
  // The numbers are the share types of ShareEntry, which shareWithArray turns into table indexes.
  const std::vector<std::pair<int64_t, bool>> chosen = {{1, synchronousToFiend_->isSelected()},
                                                        {2, synchronousToCircle_->isSelected()},
                                                        {3, synchronousToWeibo_->isSelected()}};
  if (std::none_of(chosen.begin(), chosen.end(), [](const auto& c) { return c.second; })) {
    pushToSaveViewController();
    return;
  }
  const json& post = vzanswer::member(response, "content");
  auto data = std::make_shared<VZShareData>();
  data->postId = lq::convert::textOf(vzanswer::member(post, "id"));
  data->userName = gdm() ? gdm()->userName() : std::nullopt;
  data->imageId = lq::convert::textOf(vzanswer::member(post, "post_image"));
  data->content = VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr(content);
  // The GIF's first frame is the picture the networks show.
  const auto path = kit::UserDefaults::standard().stringForKey(kGifPathKey);
  const auto frames = path ? GifView::framesOfFile(*path) : std::vector<kit::ImagePtr>();
  // Without a readable frame the image fields keep their defaults and the share still goes ahead.
  if (!frames.empty()) {
    data->shareImage = frames.front();
    data->contentImage = {frames.front()};
    data->imageWidth = static_cast<int64_t>(frames.front()->size().width);
    data->imageHeight = static_cast<int64_t>(frames.front()->size().height);
  }
  for (const auto& [type, selected] : chosen)
    if (selected) shareArray_.push_back({type, data});
  shareWithArray(shareArray_, 0);
}

void VZPostVC::shareWithArray(std::vector<ShareEntry>& queue, float delay) {
  if (queue.empty()) {
    hidLoadingView(*this);
    return;
  }
  // Copied, not referenced, because the erase below would invalidate a reference into the queue.
  const ShareEntry entry = queue.front();
  static const char* const kTexts[] = {"分享给微信好友 . . .", "分享到朋友圈 . . .", "分享到微博 . . ."};
  // Parallel to the texts above and indexed by share type minus one: type 2 gives index 1, the
  // Moments text and the Moments method. Both tables must keep this order.
  static void (VZPostVC::*const kShares[])(const std::shared_ptr<VZShareData>&) = {
      &VZPostVC::shareToWeixinFriendWith, &VZPostVC::shareToWeixinCircleWith, &VZPostVC::shareToSinaWeiBoWith};
  queue.erase(queue.begin());
  if (entry.shareType < 1 || entry.shareType > 3) return;
  const size_t kind = static_cast<size_t>(entry.shareType - 1);
  showLoadingView(*this, kTexts[kind], true);
  // The guard holds the page weakly, since it may be gone when the delay ends. The entry is
  // captured by value because it has already left the queue.
  kit::RunLoop::main().performAfter(
      delay, kit::guard(weakSelf<VZPostVC>(), [this, entry, kind] { (this->*kShares[kind])(entry.feed); }), this,
      "shareWithArray");
}

// The save-and-share page is pushed before the data goes to the network, so it is already in place
// when the share's answer arrives. Without a model only the push happens. The sender is a plain
// function pointer, so the lambdas passed here cannot capture anything.
void VZPostVC::startShare(const std::shared_ptr<VZShareData>& data,
                          void (*send)(VZSnsModel&, const std::shared_ptr<VZShareData>&)) {
  hidLoadingView(*this);
  pushToSaveViewController();
  if (snsModel_) send(*snsModel_, data);
}

void VZPostVC::shareToWeixinFriendWith(const std::shared_ptr<VZShareData>& data) {
  // The flag tells the two WeChat targets apart: false for a friend, true for Moments.
  startShare(data, [](VZSnsModel& model, const std::shared_ptr<VZShareData>& d) { model.sentToWX(d, false); });
}

void VZPostVC::shareToWeixinCircleWith(const std::shared_ptr<VZShareData>& data) {
  startShare(data, [](VZSnsModel& model, const std::shared_ptr<VZShareData>& d) { model.sentToWX(d, true); });
}

void VZPostVC::shareToSinaWeiBoWith(const std::shared_ptr<VZShareData>& data) {
  startShare(data, [](VZSnsModel& model, const std::shared_ptr<VZShareData>& d) { model.shareToSinaPost(d); });
}

// Success and failure both move the queue on, so one refused share does not hold up the next. An
// empty queue ignores the two seconds and hides the loading view at once.
bool VZPostVC::evalutionShareSuccess() {
  kit::logInfo("分享成功回调");
  showErrorTip(*this, "分享完成！");
  shareWithArray(shareArray_, 2);
  return true;
}

bool VZPostVC::evalutionShareFail() {
  kit::logInfo("分享失败回调");
  showErrorTip(*this, "分享失败！");
  shareWithArray(shareArray_, 2);
  return true;
}

// Accepts the callback without reading its arguments; the queue advances only through the two
// methods above.
bool VZPostVC::onShareCallBack(int64_t, int64_t) {
  return true;
}

void VZPostVC::pushToSaveViewController() {
  auto save = kit::make<VZSaveAndShareVC>();
  save->init();
  save->setGaussImage(guassImage_);
  if (auto nav = navigationController()) nav->pushViewController(save, true);
}

std::optional<std::string> VZPostVC::MIMETypeForImageData(const std::string& data) {
  if (data.empty()) return std::nullopt;
  // The cast matters where char is signed: 0x89 and 0xFF would otherwise be negative and match no
  // case.
  switch (static_cast<unsigned char>(data[0])) {
    case 0x47:
      return "image/gif";
    // TIFF data starts with "I" or "M" depending on its byte order.
    case 0x49:
    case 0x4D:
      return "image/tiff";
    case 0x89:
      return "image/png";
    case 0xFF:
      return "image/jpeg";
    default:
      return std::nullopt;
  }
}
