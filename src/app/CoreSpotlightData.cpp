/*
 * Puts goods and tutorials into the device's Spotlight index so that a search result can lead back
 * into the application. saveData turns each object into an Entry, copies it into a searchable item
 * and hands that to a background job, which fetches the thumbnail, if there is one, and then
 * indexes the item. The identifiers made here are split again by AppDelegate::pushToDetail, so
 * both sides must keep the same format.
 */
#include "app/CoreSpotlightData.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "kit/core/Queue.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/system/SearchableIndex.h"
#include "lq/HTTPClient.h"
#include "service/VZInterface.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"

namespace {

struct Entry {
  std::string identifier;
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> thumbnailURL;
};

// The object's dynamic type selects the format; other types give nullopt.
std::optional<Entry> entryFor(const kit::Object& object) {
  if (auto goods = dynamic_cast<const VZSubscribeListItem*>(&object)) {
    if (!goods->goods_id || !goods->store_id) return std::nullopt;
    Entry e;
    // Goods 12 in store 7 become "subscribe_12_7". The order of the ids matters to the reader of
    // the identifier.
    e.identifier = "subscribe_" + std::to_string(*goods->goods_id) + "_" + std::to_string(*goods->store_id);
    e.title = goods->goods_title;
    if (const auto& info = goods->goods_info) {
      e.description = info->goods_des;
      if (!info->image_info_list.empty() && info->image_info_list[0] && info->image_info_list[0]->imageid) {
        auto base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi");
        long side = CoreSpotlightData::thumbnailSide();
        e.thumbnailURL = base.value_or("") + *info->image_info_list[0]->imageid + "_" + std::to_string(side) + "_" +
                         std::to_string(side);
      }
    }
    return e;
  }
  if (auto post = dynamic_cast<const VZPostDetailItem*>(&object)) {
    if (!post->post_id) return std::nullopt;
    // Tutorials get no description or thumbnail address, so their job indexes without a download.
    Entry e;
    e.identifier = "course_" + std::to_string(*post->post_id);
    e.title = post->post_content();
    return e;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<CoreSpotlightData> CoreSpotlightData::shareInstance() {
  return kit::Singleton<CoreSpotlightData>::get();
}

long CoreSpotlightData::thumbnailSide() {
  // The comparison is strict: a width of 375 gives 80, a width of 414 gives 120.
  return kit::Screen::main().bounds().size.width > 375 ? 120 : 80;
}

void CoreSpotlightData::saveData(const std::vector<std::shared_ptr<kit::Object>>& list) {
  if (!kit::SearchableIndex::isIndexingAvailable()) return;
  const std::string domain = kit::Bundle::main().identifier();
  const double timeout = kit::Settings::shared().number("request_timeout", 20);
  for (const auto& object : list) {
    if (!object) continue;
    // An object that is not goods or a tutorial, or lacks its ids or title, is skipped; the
    // rest of the list is still indexed.
    auto entry = entryFor(*object);
    if (!entry || !entry->title) continue;

    kit::SearchableItem item;
    item.uniqueIdentifier = entry->identifier;
    item.domainIdentifier = domain;
    item.attributeSet.contentType = "views";
    item.attributeSet.title = entry->title;
    item.attributeSet.contentDescription = entry->description;
    item.attributeSet.keywords = {"美甲"};

    // The download blocks, so it runs on a global queue, one job per item. The item is moved into
    // the job, which must be mutable to add the thumbnail.
    kit::Queue::global().async([item = std::move(item), url = entry->thumbnailURL, timeout]() mutable {
      if (url) {
        lq::HTTPRequest request;
        request.url = *url;
        request.timeoutSeconds = timeout;
        auto result = lq::HTTPClient::sendSynchronously(request, lq::ResponseReader::raw());
        // A failed or empty download only leaves the thumbnail out; the item is still indexed.
        if (result.ok() && !result.response.body.empty()) item.attributeSet.thumbnailData = result.response.body;
      }
      kit::SearchableIndex::defaultSearchableIndex().indexSearchableItems({item});
    });
  }
}

void CoreSpotlightData::deleteAllData() {
  kit::SearchableIndex::defaultSearchableIndex().deleteAllSearchableItems();
}
