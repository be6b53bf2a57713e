/*
 * Turns the screens' parameter dictionaries into album requests and the answers into album and
 * post records. Each request goes through `fill`, which checks the parameters and copies the named
 * keys into the query dictionary; a refusal there ends the operation with false before anything is
 * sent. Readers of albums and posts hand their callers converted records, while the changing
 * requests pass the raw answer on. The query dictionary is shared by the operations, so each one
 * fills it and sends at once. The converters tolerate malformed entries by skipping them.
 */
#include "album/VZAlbumService.h"

#include <nlohmann/json.hpp>

#include "album/VZSingleAlbumItem.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textsOf;
using vzanswer::member, vzanswer::memberText;

namespace {

std::vector<std::string> covers(const json& album) {
  return textsOf(member(album, "front_image"));
}

// "1", 1 and true are true; anything else, or nothing, is false.
bool truth(const json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // A nonzero integer counts as true, so 2 does as well as 1. A value with no integer reading
  // becomes 0 and so false.
  return integerOf(value).value_or(0) != 0;
}

std::shared_ptr<VZUserInfoItem> person(const json& u) {
  return VZUserInfoItem::fromAnswer(u, {"user_id", "user_name", "user_nick", "user_image", "signature"});
}

// Reads the fields common to both album answers; the callers add the times and covers, or the
// owner. The answer names the album's id "id", while the requests call it "collect_id".
std::shared_ptr<VZSingleAlbumItem> album(const json& a) {
  auto item = kit::make<VZSingleAlbumItem>();
  item->collectDetail = memberText(a, "collect_detail");
  item->collectTitle = memberText(a, "collect_title");
  item->fansNum = integerOf(member(a, "fans_num"));
  item->followType = integerOf(member(a, "follow_type"));
  item->collectId = integerOf(member(a, "id"));
  item->publish = memberText(a, "publish");
  return item;
}

}  // namespace

// The guard comes first, so a refused dictionary copies nothing into the query. The lists inside
// `form` point to arrays that live only until the calling expression ends, so the form must be
// used here and not stored.
bool VZAlbumService::fill(const Form& form, const json& parameters) {
  if (!beginGuarded(form.path, parameters, form.required, form.needsEntries)) return false;
  copyHeld(queryDictionary(), parameters, form.required);
  copyHeld(queryDictionary(), parameters, form.whenGiven);
  if (form.publish) queryDictionary()["publish"] = "publish";
  return true;
}

bool VZAlbumService::getCreateAlbum(const json& parameters, Success success, Failure failure) {
  // The two flags are `needsEntries` and `publish`, in that order: here the first is off and the
  // second adds the fixed "publish" entry.
  if (!fill({"mapi/create_collect", {"title"}, {"detail"}, false, true}, parameters)) return false;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

bool VZAlbumService::getUpdateCollectInfo(const json& parameters, Success success, Failure failure) {
  if (!fill({"mapi/update_collect", {"title", "detail", "collect_id"}, {}, false, true}, parameters)) return false;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

bool VZAlbumService::getDeleteAlbum(const json& parameters, Success success, Failure failure) {
  if (!fill({"mapi/delete_collect", {"collect_id"}, {}}, parameters)) return false;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

bool VZAlbumService::getAddAlbumContent(const json& parameters, Success success, Failure failure) {
  // A transfer names its target album and its posts; without them there is nothing to send.
  if (!fill({"mapi/add_collect_meta", {"t_collect_id", "meta_list"}, {"s_collect_id", "type"}, true}, parameters))
    return false;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

bool VZAlbumService::getAlbumItemDelete(const json& parameters, Success success, Failure failure) {
  // No single key is required; the form sets `needsEntries` instead and copies whichever of the
  // two keys is given.
  if (!fill({"mapi/delete_meta_collect", {}, {"collect_id", "meta_list"}, true}, parameters)) return false;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

bool VZAlbumService::getAlbumItmeList(const json& parameters, bool loadMore, PostsSuccess success, Failure failure) {
  if (!fill({"mapi/get_collect_list", {}, {"collect_id"}, true}, parameters)) return false;
  // With the counter at 1, loading more asks for page 2. If that fails the counter is still 1, and
  // the next try asks for 2 again. Two calls made before an answer arrives ask for the same page.
  const int64_t page = loadMore ? collectPage_ + 1 : 0;
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = kPageSize;
  // The answer writes to the counter, so the handler holds the service itself until then.
  auto self = this->self<VZAlbumService>();
  sendToSeriviceWithSuccess(
      [self, page, success = std::move(success)](const std::string& path, const json& response) {
        // Set before `success` runs, so a caller that loads more from inside it continues from
        // this page. An empty page moves the counter too.
        self->collectPage_ = page;
        if (success) success(path, convertToCollectListItem(member(response, "content")));
      },
      std::move(failure));
  return true;
}

bool VZAlbumService::sendGetCollectUserInfo(const json& parameters, AlbumSuccess success, Failure failure) {
  if (!fill({"mapi/get_one_collect", {"collect_id"}, {}}, parameters)) return false;
  sendToSeriviceWithSuccess(readingContent(std::move(success), &converToUserAlbumItem), std::move(failure));
  return true;
}

bool VZAlbumService::getAlbumList(const json& parameters, AlbumsSuccess success, Failure failure) {
  if (!fill({"mapi/show_collects", {"host_id"}, {}}, parameters)) return false;
  sendToSeriviceWithSuccess(readingContent(std::move(success), &converToAlbumItem), std::move(failure));
  return true;
}

// Content that is not an array gives an empty list, and entries that are not objects are dropped,
// so the result can be shorter than the answer.
VZAlbumService::AlbumList VZAlbumService::converToAlbumItem(const json& content) {
  AlbumList albums;
  if (!content.is_array()) return albums;
  for (const auto& a : content) {
    if (!a.is_object()) continue;
    auto item = album(a);
    item->createTime = memberText(a, "create_time");
    item->updateTime = memberText(a, "update_time");
    item->frontImageArray = covers(a);
    albums.push_back(item);
  }
  return albums;
}

// Null when the content is not an object; an object with missing fields still gives an album.
std::shared_ptr<VZSingleAlbumItem> VZAlbumService::converToUserAlbumItem(const json& content) {
  if (!content.is_object()) return nullptr;
  auto item = album(content);
  item->userInfo = person(member(content, "host_info"));
  return item;
}

VZAlbumService::PostList VZAlbumService::convertToCollectListItem(const json& content) {
  PostList posts;
  if (!content.is_array()) return posts;
  for (const auto& entry : content) {
    const auto& meta = member(entry, "meta_info");
    // A "meta_info" with a single member is dropped: {"post_id": 12} alone is skipped, but with a
    // "post_type" beside it the entry is kept.
    if (!meta.is_object() || meta.size() <= 1) continue;
    auto post = kit::make<VZPostDetailItem>();
    post->post_id = integerOf(member(meta, "post_id"));
    // A post without an id is dropped, since metaList names posts by their ids.
    if (!post->post_id) continue;
    // The time comes from the list entry, while the other fields come from the post's "meta_info".
    post->setCreate_time(memberText(entry, "create_time"));
    post->user = person(member(meta, "user_info"));
    post->post_type = memberText(meta, "post_type");
    post->image_info = VZImageItem::fromAnswer(member(meta, "image_info"));
    post->post_image = memberText(meta, "image_id");
    post->user_id = integerOf(member(meta, "user_id"));
    post->setPost_content(memberText(meta, "post_content"));
    post->like_num = integerOf(member(meta, "like_num"));
    post->place_id = integerOf(member(meta, "place_id"));
    post->is_share_order = truth(member(meta, "is_share_order"));
    posts.push_back(post);
  }
  return posts;
}

std::string VZAlbumService::metaList(const PostList& posts) {
  std::string list;
  for (const auto& post : posts) {
    if (!post || !post->post_type) continue;
    const std::string& kind = *post->post_type;
    if (kind != "post" && kind != "slide" && kind != "plot" && kind != "topic") continue;
    // The comma depends on the text so far, not on the position, so skipped posts leave no stray
    // separator. Post 12, a post without a type and topic 7 give "post_12,topic_7"; no usable post
    // gives an empty text.
    if (!list.empty()) list += ',';
    list += kind + "_" + lq::convert::describe(post->post_id);
  }
  return list;
}
