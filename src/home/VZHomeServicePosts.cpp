/*
 * Asks for posts and banners and turns the loosely typed replies into items. A paged request works
 * out its page from a counter kept in the service, sends it, and moves the counter in the success
 * callback, so a failed request leaves it as it was. The converters give an empty list when the
 * content is not an array.
 */
#include <nlohmann/json.hpp>

#include "home/VZHomeService.h"
#include "lq/Convert.h"
#include "lq/Model.h"
#include "service/VZAnswer.h"
#include "service/VZBannerItem.h"
#include "service/VZImageItem.h"
#include "service/VZPostDetailItem.h"
#include "service/VZUserInfoItem.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textOf;

using vzanswer::member;

namespace {

// Gives an empty image, not null, when the value is no object, so callers can use the result
// without a check.
std::shared_ptr<VZImageItem> imageFrom(const json& value) {
  auto image = kit::make<VZImageItem>();
  if (value.is_object()) lq::mapInto(*image, value);
  return image;
}

const json& contentOf(const json& response) {
  return member(response, "content");
}

// A page request: the page to ask for, and the counter moved only when that page arrived.
int64_t pageToAsk(int64_t counter, bool loadMore) {
  // With the counter at 2, loading more asks for page 3 and a fresh load for page 0.
  return loadMore ? counter + 1 : 0;
}

}  // namespace

// The counter pointer leads to a member of this service, so the callback also holds self;
// otherwise the service could be gone when the reply writes to it. The form is sent from here, so
// a caller adds its own fields before the call, as getNewest does.
void VZHomeService::sendPosts(const char* path, int64_t* counter, bool loadMore, PostsSuccess success,
                              Failure failure) {
  const int64_t page = pageToAsk(*counter, loadMore);
  query()["requestMethod"] = path;
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = 12;
  auto self = this->self<VZHomeService>();
  sendToSeriviceWithSuccess(
      [self, counter, page, success = std::move(success)](const std::string& p, const json& response) {
        *counter = page;
        // The counter has moved by now, so the callback may ask for the next page at once.
        if (success) success(p, self->convertToPostResult(contentOf(response)));
      },
      std::move(failure));
}

void VZHomeService::getHomeHot(const json&, bool loadMore, PostsSuccess success, Failure failure) {
  // hotIndex_ and newestIndex_ are separate, so the two lists page independently.
  sendPosts("mapi/get_hot_post_list", &hotIndex_, loadMore, std::move(success), std::move(failure));
}

void VZHomeService::getNewest(const json&, bool loadMore, PostsSuccess success, Failure failure) {
  queryDictionary()["theme_id"] = 0;
  sendPosts("mapi/get_hot_shows", &newestIndex_, loadMore, std::move(success), std::move(failure));
}

void VZHomeService::getHomeMeet(const json&, bool isFirst, PostsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/lotto";
  // There is no page number here: the first request is marked by top, and later ones do not set
  // it.
  if (isFirst) queryDictionary()["top"] = 1;
  auto self = this->self<VZHomeService>();
  sendToSeriviceWithSuccess(
      [self, success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, self->convertToPostResult(contentOf(response)));
      },
      std::move(failure));
}

void VZHomeService::getHomeBanner(const json& parameters, bool loadMore, BannersSuccess success, Failure failure) {
  // An empty form sends nothing and calls neither callback.
  if (!parameters.is_object() || parameters.empty()) return;
  const int64_t page = pageToAsk(bannerIndex_, loadMore);
  query()["requestMethod"] = "mapi/get_banners";
  queryDictionary()["page_index"] = page;
  // type_ sets the page size: 0 gives 5, 1 gives 10 and 2 gives 1; other values set no size here.
  switch (type_) {
    case 0:
      queryDictionary()["page_size"] = 5;
      break;
    case 1:
      queryDictionary()["page_size"] = 10;
      break;
    case 2:
      queryDictionary()["page_size"] = 1;
      break;
    default:
      break;
  }
  for (const char* key : {"banner_type", "channel"})
    if (parameters.contains(key)) queryDictionary()[key] = parameters[key];
  auto self = this->self<VZHomeService>();
  sendToSeriviceWithSuccess(
      [self, page, success = std::move(success)](const std::string& p, const json& response) {
        self->bannerIndex_ = page;
        if (success) success(p, converToBannerArray(contentOf(response)));
      },
      std::move(failure));
}

void VZHomeService::getReferBanner(const json&, BannersSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_channels_image";
  // The converter needs no instance and no counter is kept, so the callback does not hold self.
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, converToRefer(contentOf(response)));
      },
      std::move(failure));
}

VZHomeService::PostList VZHomeService::convertToPostResult(const json& content) const {
  PostList out;
  if (!content.is_array()) return out;
  for (const auto& entry : content) {
    const auto type = textOf(member(entry, "post_type"));
    // Entries with another type or none are skipped, so a page of 12 may yield fewer posts; a
    // short result does not prove the last page.
    if (!type || (*type != "post" && *type != "slide" && *type != "plot" && *type != "topic")) continue;
    auto post = kit::make<VZPostDetailItem>();
    // Without a user_info object post->user is not set here, so readers have to allow for that.
    if (const auto& u = member(entry, "user_info"); u.is_object()) {
      auto user = kit::make<VZUserInfoItem>();
      user->user_id = integerOf(member(u, "user_id"));
      user->setUser_nick(textOf(member(u, "user_nick")));
      user->setUser_image(textOf(member(u, "user_image")));
      user->signature = textOf(member(u, "signature"));
      post->user = user;
    }
    post->setPost_content(textOf(member(entry, "post_content")));
    post->setCreate_time(textOf(member(entry, "create_time")));
    post->comment_num = integerOf(member(entry, "comment_num"));
    if (const auto& image = member(entry, "image_info"); image.is_object()) post->image_info = imageFrom(image);
    post->post_type = type;
    post->post_id = integerOf(member(entry, "post_id"));
    post->post_image = textOf(member(entry, "post_image"));
    post->user_id = integerOf(member(entry, "user_id"));
    post->place_id = integerOf(member(entry, "place_id"));
    post->like_num = integerOf(member(entry, "like_num"));
    // A missing flag counts as not shared.
    post->is_share_order = integerOf(member(entry, "is_share_order")).value_or(0) != 0;
    if (const auto& store = member(entry, "store_info"); store.is_object()) {
      post->store_id = integerOf(member(store, "id"));
      post->store_name = textOf(member(store, "store_name"));
    }
    // Both heights are taken for the column width after the texts and the image have been stored,
    // so a field added to the mapping belongs above them.
    post->rowHeight = post->getRowHeight(colWidth_);
    post->imageHeight = post->getimageHeight(colWidth_);
    out.push_back(post);
  }
  return out;
}

VZHomeService::BannerList VZHomeService::converToBannerArray(const json& content) {
  BannerList out;
  if (!content.is_array()) return out;
  // Unlike posts, banners are not filtered: an entry gives a banner whatever its type.
  for (const auto& entry : content) {
    auto banner = kit::make<VZBannerItem>();
    banner->banner_type = textOf(member(entry, "banner_type"));
    banner->create_time = textOf(member(entry, "create_time"));
    banner->detail = textOf(member(entry, "detail"));
    banner->title = textOf(member(entry, "title"));
    const auto& ext = member(entry, "ext_info");
    banner->fans_num = integerOf(member(ext, "fans_num"));
    banner->belike_num = integerOf(member(ext, "belike_num"));
    banner->comment_num = integerOf(member(ext, "comment_num"));
    // An image that is no object still takes its place in the list, as an empty item, so positions
    // match the reply.
    if (const auto& list = member(entry, "image_list"); list.is_array())
      for (const auto& image : list) banner->image_list.push_back(imageFrom(image));
    banner->jump_id = integerOf(member(entry, "jump_id"));
    banner->source_user_id = integerOf(member(entry, "source_user_id"));
    // The user item is made even when source_user_info is missing, so a converted banner has one,
    // where a post may have none.
    auto user = kit::make<VZUserInfoItem>();
    const auto& u = member(entry, "source_user_info");
    user->follow_type = integerOf(member(u, "follow_type"));
    user->signature = textOf(member(u, "signature"));
    user->user_id = integerOf(member(u, "user_id"));
    user->user_name = textOf(member(u, "user_name"));
    user->setUser_nick(textOf(member(u, "user_nick")));
    user->setUser_type(integerOf(member(u, "user_type")));
    user->setUser_image(textOf(member(u, "user_image")));
    banner->source_user_info = user;
    out.push_back(banner);
  }
  return out;
}

VZHomeService::BannerList VZHomeService::converToRefer(const json& content) {
  BannerList out;
  if (!content.is_array()) return out;
  for (const auto& entry : content) {
    auto banner = kit::make<VZBannerItem>();
    banner->channel = textOf(member(entry, "channel"));
    banner->channel_title = textOf(member(entry, "channel_title"));
    // imageFrom gives an item even without image_info, so bannerImage is set on these banners.
    banner->bannerImage = imageFrom(member(entry, "image_info"));
    out.push_back(banner);
  }
  return out;
}
