/*
 * Runs the post and banner requests of the home service and converts replies into posts, banners,
 * themes and image-text articles. A paged call works out its page from a counter kept in the
 * service, sends, and stores that page in the counter when the reply arrives. The list converters
 * answer content that is not an array with an empty list instead of an error. Most posts pass
 * through one shared conversion; those of a single theme are read by a shorter one that measures
 * no heights.
 */
#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/VZHomeService.h"
#include "service/parsing/VZPostResults.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZHomeTagItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textOf;

using vzanswer::member;

namespace {

// Gives a blank image, not null, for a value that is not an object, so callers can use the result
// without a null check and a list keeps one image per entry.
std::shared_ptr<VZImageItem> imageFrom(const json& value) {
  auto image = kit::make<VZImageItem>();
  if (value.is_object()) lq::mapInto(*image, value);
  return image;
}

bool flagOf(const json& value) {
  // A missing or unreadable value counts as false, and any integer other than 0 as true.
  return integerOf(value).value_or(0) != 0;
}

std::vector<std::shared_ptr<VZImageItem>> imagesFrom(const json& list) {
  std::vector<std::shared_ptr<VZImageItem>> out;
  if (list.is_array())
    for (const auto& image : list) out.push_back(imageFrom(image));
  return out;
}

std::vector<std::shared_ptr<VZTagImageItem>> themesFrom(const json& themes) {
  std::vector<std::shared_ptr<VZTagImageItem>> out;
  if (!themes.is_array()) return out;
  for (const auto& entry : themes) {
    auto theme = kit::make<VZTagImageItem>();
    theme->theme_id = integerOf(member(entry, "theme_id"));
    theme->theme_name = textOf(member(entry, "theme_name"));
    out.push_back(theme);
  }
  return out;
}

// A block: its type from its schema, the rest by the type. Linked goods keep an image record
// even when the block names no picture.
std::shared_ptr<VZImageTextDetailItem> blockFrom(const json& entry, std::vector<std::shared_ptr<VZVideoItem>>& videos) {
  // An entry that is not an object still yields a blank block, so the blocks match the entries of
  // the answer one for one.
  auto block = kit::make<VZImageTextDetailItem>();
  if (!entry.is_object()) return block;
  lq::mapInto(*block, entry);
  // Read only after the mapping, which is what fills the type; a block without one matches no
  // branch below.
  const std::string type = block->type.value_or("");
  if (type == "image") {
    block->imageItem = imageFrom(entry);
  } else if (type == "text") {
    block->imageTextDescription = textOf(member(entry, "description"));
  } else if (type == "video") {
    block->videoId = integerOf(member(entry, "video_id"));
    auto video = kit::make<VZVideoItem>();
    // Has to stand before the mapping: set afterwards, it would wipe an address the mapping had
    // filled in.
    video->videoUrl = "";
    lq::mapInto(*video, member(member(entry, "video_info"), "mediainfo"));
    block->videoItem = video;
    // The block and the article's video list share this one record, so a change made through
    // either is seen in both.
    videos.push_back(video);
  } else if (type == "url") {
    auto link = kit::make<VZUrlOfDetailTextItem>();
    link->imageItem = kit::make<VZImageItem>();
    lq::mapInto(*link, entry);
    block->urlItem = link;
  } else if (type == "group") {
    auto group = kit::make<VZGroupOfDetailTextItem>();
    lq::mapInto(*group, entry);
    block->groupItem = group;
  }
  return block;
}

// The post's fields read from the keys of their own names.
void fillPostFields(VZPostDetailItem& post, const json& entry) {
  post.setPost_content(textOf(member(entry, "post_content")));
  post.setCreate_time(textOf(member(entry, "create_time")));
  post.comment_num = integerOf(member(entry, "comment_num"));
  // Without an object here the post's image is left as it was made, whereas imageFrom alone would
  // put a blank image in its place.
  if (const auto& image = member(entry, "image_info"); image.is_object()) post.image_info = imageFrom(image);
  post.post_type = textOf(member(entry, "post_type"));
  post.post_id = integerOf(member(entry, "post_id"));
  post.post_image = textOf(member(entry, "post_image"));
  post.user_id = integerOf(member(entry, "user_id"));
  post.place_id = integerOf(member(entry, "place_id"));
  post.like_num = integerOf(member(entry, "like_num"));
  post.is_share_order = flagOf(member(entry, "is_share_order"));
}

// A page request: the page to ask for, and the counter moved only when that page arrived.
int64_t pageToAsk(int64_t counter, bool loadMore) {
  // With the counter at 2, a next page is 3 and a first page is 0. Before any reply the counter is
  // -1, so even a next page asks for 0.
  return loadMore ? counter + 1 : 0;
}

}  // namespace

void VZHomeService::sendPosts(const char* path, int64_t* counter, bool loadMore, PostsSuccess success,
                              Failure failure) {
  // Fixed when the request is made. Two next-page calls sent before a reply arrives both ask for
  // the same page, because the counter has not moved yet.
  const int64_t page = pageToAsk(*counter, loadMore);
  query()["requestMethod"] = path;
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = 12;
  // The callback writes through `counter`, which points at a field of this service, so it carries
  // the service along with it; the pointer is good only while the service exists.
  auto self = this->self<VZHomeService>();
  sendToSeriviceWithSuccess(
      [self, counter, page, success = std::move(success)](const std::string& p, const json& response) {
        *counter = page;
        // The counter has moved by now, even when there is no success block, so a block that asks
        // for more at once gets the following page.
        if (success) success(p, self->convertToPostResult(contentOf(response)));
      },
      std::move(failure));
}

void VZHomeService::getHomeHot(const json&, bool loadMore, PostsSuccess success, Failure failure) {
  sendPosts("mapi/get_hot_post_list", &hotIndex_, loadMore, std::move(success), std::move(failure));
}

void VZHomeService::getNewest(const json&, bool loadMore, PostsSuccess success, Failure failure) {
  // Goes into the form before sendPosts, which sends the request itself. getSpectialTag uses the
  // same request with the caller's theme.
  queryDictionary()["theme_id"] = 0;
  sendPosts("mapi/get_hot_shows", &newestIndex_, loadMore, std::move(success), std::move(failure));
}

void VZHomeService::getHomeMeet(const json&, bool isFirst, PostsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/lotto";
  if (isFirst) queryDictionary()["top"] = 1;
  auto self = this->self<VZHomeService>();
  sendToSeriviceWithSuccess(
      [self, success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, self->convertToPostResult(contentOf(response)));
      },
      std::move(failure));
}

void VZHomeService::getHomeBanner(const json& parameters, bool loadMore, BannersSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  // One counter serves every banner type and channel. After page 2 of one channel, a next page for
  // another asks for page 3, so a change of channel has to begin with `loadMore` false.
  const int64_t page = pageToAsk(bannerIndex_, loadMore);
  query()["requestMethod"] = "mapi/get_banners";
  queryDictionary()["page_index"] = page;
  // The type is read at this moment, so setType has to be called before the request to affect its
  // page size.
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
  // Only these two keys are taken from the caller; a "page_index" or "page_size" in the dictionary
  // does not replace the values set above.
  copyKeys(queryDictionary(), parameters, {"banner_type", "channel"});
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
  // The converter is static and no counter moves, so the callback needs nothing from the service.
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, converToRefer(contentOf(response)));
      },
      std::move(failure));
}

std::vector<std::shared_ptr<VZPostDetailItem>> vzpostresults::convert(const json& entries, double colWidth,
                                                                      Videos videos) {
  std::vector<std::shared_ptr<VZPostDetailItem>> out;
  if (!entries.is_array()) return out;
  for (const auto& entry : entries) {
    // The kind decides first: an entry with no "post_type", or one not listed, is skipped before
    // any record is made. "video" passes only when the caller asks to keep videos.
    const auto type = textOf(member(entry, "post_type"));
    const bool known = type && (*type == "post" || *type == "slide" || *type == "plot" || *type == "topic" ||
                                (videos == Videos::Keep && *type == "video"));
    if (!known) continue;
    auto post = kit::make<VZPostDetailItem>();
    if (const auto& u = member(entry, "user_info"); u.is_object()) {
      post->user = VZUserInfoItem::fromAnswer(u, {"user_id", "user_nick", "user_image", "signature"});
    }
    // An empty list still sets an empty theme array; only a value that is not a list leaves the
    // field untouched.
    if (const auto& themes = member(member(entry, "theme_info"), "themes"); themes.is_array())
      post->themeArray = themesFrom(themes);
    fillPostFields(*post, entry);
    if (const auto& store = member(entry, "store_info"); store.is_object()) {
      post->store_id = integerOf(member(store, "id"));
      post->store_name = textOf(member(store, "store_name"));
    }
    // The heights are computed by the post itself, so they come last, once its fields are filled.
    // They are stored for this width and do not follow a later change of it.
    post->rowHeight = post->getRowHeight(colWidth);
    post->imageHeight = post->getimageHeight(colWidth);
    out.push_back(post);
  }
  return out;
}

VZHomeService::PostList VZHomeService::convertToPostResult(const json& content) const {
  // The width is read when the reply is converted, not when the request is sent, so it must be set
  // by then.
  return vzpostresults::convert(content, colWidth_, vzpostresults::Videos::Skip);
}

VZHomeService::BannerList VZHomeService::converToBannerArray(const json& content) {
  BannerList out;
  if (!content.is_array()) return out;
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
    // Each list entry adds one image, blank if the entry is not an object; without a list the
    // banner keeps no pictures from here.
    if (const auto& list = member(entry, "image_list"); list.is_array())
      for (const auto& image : list) banner->image_list.push_back(imageFrom(image));
    banner->jump_id = integerOf(member(entry, "jump_id"));
    banner->source_user_id = integerOf(member(entry, "source_user_id"));
    banner->source_user_info = VZUserInfoItem::fromAnswer(
        member(entry, "source_user_info"),
        {"follow_type", "signature", "user_id", "user_name", "user_nick", "user_type", "user_image"});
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
    // Always set: a channel whose "image_info" is not an object gets a blank image.
    banner->bannerImage = imageFrom(member(entry, "image_info"));
    out.push_back(banner);
  }
  return out;
}

VZHomeService::TagList VZHomeService::converToTagArray(const json& content) {
  TagList out;
  if (!content.is_array()) return out;
  for (const auto& entry : content) {
    // An entry without a readable id compares unequal and is kept, with its themeId unset.
    if (textOf(member(entry, "id")) == "55133") continue;
    auto tag = kit::make<VZHomeTagItem>();
    tag->themeName = textOf(member(entry, "theme_name"));
    tag->themeLikeNum = integerOf(member(entry, "like_num"));
    tag->themeId = integerOf(member(entry, "id"));
    // The pictures, the nick and the second name come from this nested object, while the first
    // name, the like count and the id come from the entry itself.
    const auto& shown = member(entry, "show_image_url");
    tag->themePic1 = textOf(member(shown, "pic1"));
    tag->themePic2 = textOf(member(shown, "pic2"));
    tag->themePic3 = textOf(member(shown, "pic3"));
    tag->themePic4 = textOf(member(shown, "pic4"));
    tag->themeNick = textOf(member(shown, "theme"));
    tag->themeName2 = textOf(member(shown, "name"));
    tag->themeImageArray = imagesFrom(member(shown, "modulePics"));
    out.push_back(tag);
  }
  return out;
}

std::shared_ptr<VZImageTextItem> VZHomeService::converToImageTextItem(const json& content) {
  auto item = kit::make<VZImageTextItem>();
  // Made before the mapping, so the article has a cover record to begin with and a mapped one is
  // not overwritten by a blank.
  item->coverImageItem = kit::make<VZImageItem>();
  lq::mapInto(*item, content);
  // An object without a "slide" list gives an empty block list, which differs from the unset one
  // left when there is no object. The blocks also add their videos to the article as they are
  // read.
  if (const auto& body = member(content, "post_content"); body.is_object()) {
    std::vector<std::shared_ptr<VZImageTextDetailItem>> blocks;
    if (const auto& slide = member(body, "slide"); slide.is_array())
      for (const auto& entry : slide) blocks.push_back(blockFrom(entry, item->videoArray));
    item->detailArray = std::move(blocks);
  }
  if (const auto& themes = member(content, "theme_info"); themes.is_object())
    item->themeArray = themesFrom(member(themes, "themes"));
  item->user_info = VZUserInfoItem::fromAnswer(
      member(content, "user_info"),
      {"user_id", "signature", "user_image", "user_name", "user_nick", "user_type", "follow_type"});
  return item;
}

void VZHomeService::getSpectialTag(const json& parameters, bool loadMore, PostsSuccess success, Failure failure) {
  if (!parameters.is_object() || !parameters.contains("theme_id")) return;
  // The counter is shared by all themes, so a newly chosen theme has to start with `loadMore`
  // false to get its page 0.
  const int64_t page = pageToAsk(tagIndex_, loadMore);
  query()["requestMethod"] = "mapi/get_hot_shows";
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = 3;
  queryDictionary()["theme_id"] = parameters["theme_id"];
  auto self = this->self<VZHomeService>();
  sendToSeriviceWithSuccess(
      [self, page, success = std::move(success)](const std::string& p, const json& response) {
        self->tagIndex_ = page;
        PostList posts;
        if (const auto& content = contentOf(response); content.is_array()) {
          for (const auto& entry : content) {
            // Unlike the shared conversion, this loop keeps posts of every kind and fills no user,
            // themes or heights.
            if (!entry.is_object()) continue;
            auto post = kit::make<VZPostDetailItem>();
            fillPostFields(*post, entry);
            // The store's id and name lie directly on the entry in this answer, not in a nested
            // "store_info" object.
            post->store_id = integerOf(member(entry, "store_id"));
            post->store_name = textOf(member(entry, "store_name"));
            posts.push_back(post);
          }
        }
        if (success) success(p, posts);
      },
      std::move(failure));
}
