/*
 * Turns share data into the texts and addresses sent to the networks. The methods are static and
 * keep nothing between calls: picture and page addresses start from values VZInterface holds under
 * a key, the site address comes from the settings, and a missing value becomes empty text. The
 * content methods share one pattern, the given content or else a default text, and differ in the
 * default and in how they shorten the result.
 */
#include "share/VZShareContentUtl.h"

#include "foundation/values/NSString+NSStringEx.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Settings.h"
#include "kit/text/Text.h"
#include "lq/HTTPRequest.h"
#include "service/VZInterface.h"
#include "share/VZShareData.h"

namespace {

constexpr const char* kBrowseText = "亲，甲漆坊里有超多可以借鉴的美甲样式，亲也来选一款心水的样式妆点你的指尖吧~";
constexpr const char* kLikeText = "亲，这里有好多让你心里长草的美甲炫图，我也贡献了一张，快戳进来帮我点赞！~";

std::string api(const char* key) {
  return VZInterface::sharedInstance()->getAPIWithKey(key).value_or("");
}

std::string webSite() {
  return kit::Settings::shared().string("web_site").value_or("");
}

// Drops everything through "://" and then from the first "/", "?" or "#", so a port stays; text
// without a scheme is cut the same way.
std::string hostOf(const std::string& address) {
  std::string rest = address;
  if (auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
  return rest.substr(0, rest.find_first_of("/?#"));
}

bool present(const std::optional<std::string>& text) {
  return text && !text->empty();
}

}  // namespace

std::shared_ptr<VZShareContentUtl> VZShareContentUtl::shareIntance() {
  return kit::Singleton<VZShareContentUtl>::get();
}

const char* VZShareContentUtl::browseText() {
  return kBrowseText;
}

const char* VZShareContentUtl::likeText() {
  return kLikeText;
}

std::string VZShareContentUtl::longShareText() {
  return std::string(
             "姑凉们，我在@甲漆坊APP 发现了好多心水的甲式和实用的DIY教程，快来围观啊！\n微信号:ilacquer\n链接:") +
         hostOf(webSite());
}

std::string VZShareContentUtl::getImageSaveId(const std::string& imageId, const std::string& size) {
  return getImageSaveId(imageId, size, size);
}

std::string VZShareContentUtl::getImageSaveId(const std::string& imageId, const std::string& width,
                                              const std::string& height) {
  return api("onLineImageApi") + imageId + "_" + width + "_" + height;
}

VZShareContentUtl::Text VZShareContentUtl::getImageURL(const Text& imageId) {
  if (!present(imageId)) return std::nullopt;
  return api("onLineImageApi") + *imageId;
}

// With isMutil and ";" as split, pictures of 600 x 800 and 300 x 300 give
// address1_600_800;address2_300_300. A null picture or a missing field prints as "(null)" instead
// of being skipped, so positions still match the list.
VZShareContentUtl::Text VZShareContentUtl::getImageURLWithImageId(
    const std::vector<std::shared_ptr<VZShareImageUtl>>& images, bool isMutil, const std::string& split, bool isPath) {
  if (images.empty()) return std::nullopt;
  Text result;
  for (const auto& image : images) {
    if (isMutil) {
      if (result) {
        *result += split;
      } else {
        result = std::string();
      }
    } else {
      result = std::string();
    }
    const std::string id = image ? image->imageId.value_or("(null)") : "(null)";
    const std::string width = image ? image->imageWidth.value_or("(null)") : "(null)";
    const std::string height = image ? image->imageHeight.value_or("(null)") : "(null)";
    const std::string part = isPath ? md5(getImageSaveId(id, "600")) : getImageURL(id).value_or("(null)");
    *result += part + "_" + width + "_" + height;
    if (!isMutil) break;
  }
  return result;
}

std::string VZShareContentUtl::getShareContent(const VZShareData& data, int64_t size) {
  std::string text = present(data.content) ? *data.content : longShareText();
  // Reserves three units for "...": size 140 gives limit 137, so 138 units become at most 137 + 3
  // = 140. A size of 3 or less leaves the text whole.
  const int64_t limit = size - 3;
  if (limit > 0 && kit::text::length(text) > limit) text = kit::text::prefix(text, limit) + "...";
  return text;
}

std::string VZShareContentUtl::getContent(const VZShareData& data, const Text&, int64_t size) {
  std::string text = present(data.content) ? *data.content : std::string(kBrowseText);
  // With size 100, a text of 100 units stays whole and one of 101 is cut to at most 99.
  if (kit::text::length(text) > size) text = kit::text::prefix(text, size - 1);
  return text;
}

std::string VZShareContentUtl::getContentWithData(const VZShareData& data) {
  return present(data.content) ? *data.content : std::string(kLikeText);
}

VZShareContentUtl::Text VZShareContentUtl::getShareContentURL(const VZShareData& data, int64_t) {
  // Presence alone counts here: unlike empty content, an empty post id is treated as given.
  if (!data.postId) return std::nullopt;
  return lq::form::escapeURL(webSite());
}

VZShareContentUtl::Text VZShareContentUtl::getQQZoneContentUR(const VZShareData& data) {
  if (!data.postId) return std::nullopt;
  return lq::form::escapeURL(api("onLineShare"));
}
