/*
 * Prepares the start advertisement from two sources: the picture kept on disk under kAdImageKey,
 * then the record the service returns. requestNewStartAdImage tries the disk first and sends the
 * request; its success callback stores the record and calls downLoadAdImage, which takes the
 * picture from the cache or downloads it. Each picture obtained that way is stored again under
 * kAdImageKey, where the next launch looks. The address file remembers which address was last
 * used, so that a changed one can evict the old picture.
 */
#include "home/VZStartAdObject.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/images/ImageCache.h"
#include "lq/images/WebImageManager.h"
#include "service/VZHomeService.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"

using json = nlohmann::json;

namespace {

// The address kept in the address file; nothing when the file is missing, unreadable or has
// no text under "adUrl".
std::optional<std::string> storedAddress(const std::string& path) {
  auto text = kit::fs::readFile(path);
  if (!text) return std::nullopt;
  json dictionary = kit::parseJsonLimited(*text);
  if (!dictionary.is_object()) return std::nullopt;
  auto it = dictionary.find("adUrl");
  if (it == dictionary.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void storeAddress(const std::string& path, const std::string& address) {
  // The atomic write leaves either the old file or the new one, never half of one. A failure is
  // only logged, and the picture is still fetched.
  if (!kit::fs::writeFileAtomic(path, json{{"adUrl", address}}.dump())) {
    kit::logWarning("start ad: could not write " + path);
  }
}

}  // namespace

std::shared_ptr<VZStartAdObject> VZStartAdObject::defaultAdObject() {
  return kit::Singleton<VZStartAdObject>::get([] { return kit::make<VZStartAdObject>(); });
}

std::string VZStartAdObject::addressFilePath() {
  return kit::fs::join(kit::Sandbox::documents(), "adImageUrl");
}

std::optional<std::string> VZStartAdObject::imageAddressForItem(const VZAdInfoItem& item) {
  // A record that names no picture, or no size for it, has no address.
  if (!item.file_id || item.file_id->empty() || !(item.width > 0) || !(item.height > 0)) return std::nullopt;
  auto base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi");
  char size[64];
  // Rounds to whole numbers: 750 by 1334 gives "_750_1334". snprintf cuts off anything beyond the
  // buffer rather than overrunning it.
  std::snprintf(size, sizeof size, "_%.0f_%.0f", item.width, item.height);
  return base.value_or("(null)") + *item.file_id + size;
}

void VZStartAdObject::requestNewStartAdImage() {
  auto cache = lq::ImageCache::sharedImageCache();
  if (cache->diskImageExistsWithKey(kAdImageKey) && GlobalDataModel::sharedInstance()->isNetworkReachable()) {
    // Ready only with a picture that reads back.
    if (auto image = cache->imageFromDiskCacheForKey(kAdImageKey)) {
      setIsFinished(true);
      setAdImage(std::move(image));
    }
  }

  auto service = kit::make<VZHomeService>();
  service->init();
  std::weak_ptr<VZStartAdObject> weak = self<VZStartAdObject>();
  service->getStartAdInfo(
      json(),
      [weak](const std::string&, std::shared_ptr<VZAdInfoItem> item) {
        auto strong = weak.lock();
        if (!strong) return;
        // Must come before the download call, which reads the address from adInfoItem_.
        strong->setAdInfoItem(std::move(item));
        strong->downLoadAdImage();
      },
      [weak](const std::optional<kit::Error>&, const json&) {
        if (!weak.lock()) return;
        // Ends the stored picture for later launches; one already handed to setAdImage above stays
        // in memory for this launch.
        lq::ImageCache::sharedImageCache()->removeImageForKey(kAdImageKey);
      });
}

void VZStartAdObject::downLoadAdImage() {
  auto cache = lq::ImageCache::sharedImageCache();
  auto address = adInfoItem_ ? imageAddressForItem(*adInfoItem_) : std::nullopt;
  if (!address) {
    // Nothing to show for this record: the stored advertisement ends as after a failed request.
    cache->removeImageForKey(kAdImageKey);
    return;
  }

  const std::string path = addressFilePath();
  if (kit::fs::exists(path)) {
    auto old = storedAddress(path);
    // An unreadable file gives nullopt, which differs from any address, so the file is rewritten;
    // only a readable old address has a picture to evict.
    if (old != address) {
      if (old) cache->removeImageForKey(*old);
      kit::fs::remove(path);
      storeAddress(path, *address);
    }
  } else {
    storeAddress(path, *address);
  }

  auto manager = lq::WebImageManager::sharedManager();
  if (manager->cachedImageExistsForURL(*address)) {
    // The picture of an unchanged address is the one kept for it.
    if (auto image = cache->imageFromDiskCacheForKey(manager->cacheKeyForURL(*address))) {
      setIsFinished(true);
      setAdImage(image);
      // The copy under the fixed key is what the next launch checks before any record has arrived.
      cache->storeImage(image, kAdImageKey);
      return;
    }
  }

  std::weak_ptr<VZStartAdObject> weak = self<VZStartAdObject>();
  manager->downloadImageWithURL(
      *address, lq::WebImageHighPriority | lq::WebImageRetryFailed, nullptr,
      [weak](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool, const std::string&) {
        auto strong = weak.lock();
        auto cache = lq::ImageCache::sharedImageCache();
        // Removed before the result is tested, so a failed download leaves no earlier
        // advertisement behind for the next launch.
        cache->removeImageForKey(kAdImageKey);
        if (!image) return;
        if (strong) {
          strong->setIsFinished(true);
          strong->setAdImage(image);
        }
        // Needs only the shared cache, so the picture is kept even when the object is gone.
        cache->storeImage(image, kAdImageKey);
      });
}
