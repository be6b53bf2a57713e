// The people and message requests of the user service and the converters of their answers.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

#include "album/VZUserFollowAlbumItem.h"
#include "lq/Convert.h"
#include "people/VZUserCommentItem.h"
#include "service/VZAnswer.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textOf;
using vzanswer::member;

namespace {

constexpr int64_t kPageSize = 15;

const char* const kListedPostTypes[] = {"post", "plot", "slide", "topic", "video"};

// Copies the keys when every one of them is there; false (and nothing copied) otherwise.
bool copyAll(json& form, const json& parameters, std::initializer_list<const char*> keys) {
  if (!VZUserService::holdsAll(parameters, keys)) return false;
  for (const char* k : keys) form[k] = VZUserService::formValue(parameters[k]);
  return true;
}

// Fields filled from a JSON value of whatever kind the record declares; a JSON null, or a value
// that cannot be read as that kind, leaves the field empty.
void put(std::optional<int64_t>& field, const json& v) {
  field = integerOf(v);
}
void put(std::optional<std::string>& field, const json& v) {
  field = textOf(v);
}
void put(std::optional<double>& field, const json& v) {
  if (v.is_number()) {
    field = v.get<double>();
  } else if (auto t = textOf(v)) {
    char* end = nullptr;
    const double d = std::strtod(t->c_str(), &end);
    field = end != t->c_str() ? std::optional<double>(d) : std::nullopt;
  } else {
    field = std::nullopt;
  }
}

// A nested user record. Every nested record is made, empty when the answer has no object for it;
// JSON nulls leave its fields empty. `nameKey` names the login name's key (none: not read).
struct PersonKeys {
  const char* name = nullptr;
  bool signature = true;
  bool type = false;
};
std::shared_ptr<VZUserInfoItem> person(const json& o, PersonKeys keys) {
  auto user = VZUserInfoItem::fromAnswer(o, {"user_id", "user_nick", "user_image"});
  if (keys.name) user->user_name = textOf(member(o, keys.name));
  if (keys.signature) user->signature = textOf(member(o, "signature"));
  if (keys.type) user->setUser_type(integerOf(member(o, "user_type")));
  return user;
}

// A nested post record of a received comment or like.
std::shared_ptr<VZPostDetailItem> postOf(const json& o, const char* authorKey) {
  auto post = kit::make<VZPostDetailItem>();
  post->post_id = integerOf(member(o, "post_id"));
  post->post_image = textOf(member(o, "post_image"));
  post->post_type = textOf(member(o, "post_type"));
  post->user_id = integerOf(member(o, authorKey));
  return post;
}

std::shared_ptr<VZFansItem> fan(const json& entry) {
  auto item = kit::make<VZFansItem>();
  item->fans_num = integerOf(member(entry, "fans_num"));
  item->fid = integerOf(member(entry, "fid"));
  item->post_num = integerOf(member(entry, "post_num"));
  item->followType = integerOf(member(entry, "follow_type"));
  item->sourceType = textOf(member(entry, "type"));
  auto user = person(member(entry, "info"), {.name = "user_name", .signature = false, .type = true});
  user->like_num = integerOf(member(entry, "likes_num"));
  user->post_num = integerOf(member(entry, "post_num"));
  item->userInfo = user;
  return item;
}

std::shared_ptr<VZShopProfileItem> shop(const json& entry) {
  auto s = kit::make<VZShopProfileItem>();
  const json& info = member(entry, "info");
  put(s->distance, member(info, "distance"));
  put(s->like_num, member(info, "like_num"));
  put(s->place_id, member(info, "place_id"));
  put(s->store_id, member(info, "id"));
  put(s->post_num, member(entry, "post_num"));
  put(s->subscribe_count, member(entry, "subscribe_num"));
  put(s->store_address, member(info, "store_address"));
  put(s->store_area, member(info, "store_area"));
  put(s->store_audit, member(info, "store_audit"));
  put(s->store_city, member(info, "store_city"));
  put(s->store_latitude, member(info, "store_latitude"));
  put(s->store_longitude, member(info, "store_longitude"));
  put(s->store_name, member(info, "store_name"));
  put(s->store_phone_first, member(info, "store_phone_first"));
  put(s->store_phone_second, member(info, "store_phone_second"));
  put(s->post_image_id1, member(info, "post_image_id1"));
  put(s->post_image_id2, member(info, "post_image_id2"));
  // Both booking flags are read as the answer gives them; a missing one stays empty.
  put(s->store_Iscoupons, member(info, "is_coupons"));
  put(s->store_Issubscribe, member(info, "is_subscribe"));
  put(s->is_red, member(info, "is_red"));
  put(s->store_type, member(info, "store_type"));
  put(s->store_verify, member(info, "store_verify"));
  put(s->store_logo, member(info, "store_logo"));
  const json& ext = member(info, "extinfo");
  if (ext.is_object() && ext.contains("star_ac"))
    put(s->star_ac, member(info, "star_ac"));
  else
    s->star_ac = 0;
  return s;
}

std::shared_ptr<VZUserFollowAlbumItem> album(const json& entry) {
  auto a = kit::make<VZUserFollowAlbumItem>();
  const json& info = member(entry, "info");
  a->fans_num = integerOf(member(entry, "fans_num"));
  a->collect_title = textOf(member(info, "collect_title"));
  a->collect_detail = textOf(member(info, "collect_detail"));
  a->collect_id = integerOf(member(info, "id"));
  if (const json& covers = member(info, "front_image"); covers.is_array()) {
    for (const auto& c : covers) {
      if (auto id = textOf(c)) a->front_image.push_back(*id);
    }
  }
  a->userInfo = person(member(info, "host_info"), {});
  return a;
}

// The objects of a "content" array, each converted; anything that is not an object is skipped.
template <class Row, class Convert>
std::vector<std::shared_ptr<Row>> each(const json& content, Convert convert) {
  std::vector<std::shared_ptr<Row>> out;
  if (!content.is_array()) return out;
  for (const auto& entry : content) {
    if (!entry.is_object()) continue;
    if (auto row = convert(entry)) out.push_back(std::move(row));
  }
  return out;
}

}  // namespace

bool VZUserService::sendPage(const char* path, const char* key, int64_t VZUserService::*counter, const json& parameters,
                             bool loadMore, Success arrived, Failure failure, const char* listType) {
  if (!holds(parameters, key)) return false;
  // The counter takes the page's index only when that page arrived.
  const int64_t page = loadMore ? this->*counter + 1 : 0;
  query()["requestMethod"] = path;
  queryDictionary()[key] = formValue(parameters[key]);
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = kPageSize;
  if (listType) queryDictionary()["list_type"] = listType;
  sendToSeriviceWithSuccess(
      [self = this->self<VZUserService>(), counter, page, arrived = std::move(arrived)](const std::string& p,
                                                                                        const json& response) {
        (*self).*counter = page;
        arrived(p, member(response, "content"));
      },
      std::move(failure));
  return true;
}

bool VZUserService::sendUserLikeList(const json& parameters, bool loadMore, PostsSuccess success, Failure failure) {
  return sendPage("mapi/get_user_like_list", "user_id", &VZUserService::userLikePage_, parameters, loadMore,
                  reading(std::move(success), &convertToLikeList), std::move(failure));
}

bool VZUserService::sendFollowListWithParameters(const json& parameters, bool loadMore, ObjectsSuccess success,
                                                 Failure failure) {
  // The kind is fixed now: the counter, the list type and the rows all follow it.
  const int64_t kind = payaType_;
  auto counter = kind == 1   ? &VZUserService::collectIndex_
                 : kind == 2 ? &VZUserService::storeIndex_
                             : &VZUserService::followIndex_;
  const char* listType = kind == 1 ? "collect" : kind == 2 ? "store" : "user";
  return sendPage("mapi/get_follow_list", "host_id", counter, parameters, loadMore,
                  reading(std::move(success), [kind](const json& content) { return convetToFansList(content, kind); }),
                  std::move(failure), listType);
}

bool VZUserService::sendFansListWithParameters(const json& parameters, bool loadMore, ObjectsSuccess success,
                                               Failure failure) {
  const int64_t kind = payaType_;
  return sendPage("mapi/get_fans_list", "host_id", &VZUserService::fansIndex_, parameters, loadMore,
                  reading(std::move(success), [kind](const json& content) { return convetToFansList(content, kind); }),
                  std::move(failure));
}

bool VZUserService::getUserComment(const json& parameters, bool loadMore, CommentsSuccess success, Failure failure) {
  return sendPage("mapi/pull_comment", "user_id", &VZUserService::userCenterCommentPage_, parameters, loadMore,
                  reading(std::move(success), &converToCommentList), std::move(failure));
}

bool VZUserService::getUserLike(const json& parameters, bool loadMore, CommentsSuccess success, Failure failure) {
  return sendPage("mapi/pull_like_relation", "user_id", &VZUserService::userCenterLikePage_, parameters, loadMore,
                  reading(std::move(success), &converToUserCenterLikeList), std::move(failure));
}

bool VZUserService::getUserMessage(const json& parameters, bool loadMore, CommentsSuccess success, Failure failure) {
  return sendPage("mapi/pull_private_msg", "user_id", &VZUserService::userCenterMessagePage_, parameters, loadMore,
                  reading(std::move(success), &converToUserMessageList), std::move(failure));
}

bool VZUserService::sendUpdateMessageStatus(const json& parameters, Success success, Failure failure) {
  if (!copyAll(queryDictionary(), parameters, {"user_id", "type"})) return false;
  query()["requestMethod"] = "mapi/update_msg";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

bool VZUserService::sendMessage(const json& parameters, Success success, Failure failure) {
  if (!copyAll(queryDictionary(), parameters, {"to_user_id", "from_user_id", "msg"})) return false;
  query()["requestMethod"] = "mapi/send_private_msg";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

bool VZUserService::sendComment(const json& parameters, Success success, Failure failure) {
  if (!copyAll(queryDictionary(), parameters,
               {"to_user_id", "from_user_id", "post_id", "comment_id", "comment_content", "post_user_id"}))
    return false;
  query()["requestMethod"] = "mapi/send_comment";
  queryDictionary()["comment_source"] = 1;
  queryDictionary()["comment_type"] = 2;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

VZUserService::PostList VZUserService::convertToLikeList(const json& content) {
  return each<VZPostDetailItem>(content, [](const json& entry) -> std::shared_ptr<VZPostDetailItem> {
    const auto type = textOf(member(entry, "post_type"));
    if (!type ||
        std::find(std::begin(kListedPostTypes), std::end(kListedPostTypes), *type) == std::end(kListedPostTypes))
      return nullptr;
    auto post = kit::make<VZPostDetailItem>();
    post->image_info = VZImageItem::fromAnswer(member(entry, "image_info"));
    post->user = person(member(entry, "user_info"), {.name = "user_name"});
    post->setPost_content(textOf(member(entry, "post_content")));
    post->like_num = integerOf(member(entry, "like_num"));
    post->setCreate_time(textOf(member(entry, "create_time")));
    post->post_id = integerOf(member(entry, "post_id"));
    post->user_id = integerOf(member(entry, "user_id"));
    post->place_id = integerOf(member(entry, "place_id"));
    post->post_type = type;
    if (const json& share = member(entry, "is_share_order"); !share.is_null())
      post->is_share_order = integerOf(share).value_or(0) != 0;
    return post;
  });
}

VZUserService::ObjectList VZUserService::convetToFansList(const json& content, int64_t kind) {
  return each<kit::Object>(content, [kind](const json& entry) -> std::shared_ptr<kit::Object> {
    if (kind == 0) return fan(entry);
    if (kind == 2) return shop(entry);
    return album(entry);
  });
}

VZUserService::CommentList VZUserService::converToCommentList(const json& content) {
  return each<VZUserCommentItem>(content, [](const json& entry) {
    auto c = kit::make<VZUserCommentItem>();
    c->sourceUserInfo = person(member(entry, "from_user_info"), {.name = "suer_name"});
    c->acceptUserInfo = person(member(entry, "to_user_info"), {.name = "suer_name"});
    c->postInfo = postOf(member(entry, "post_info"), "post_user_id");
    c->imageId = textOf(member(entry, "imid"));
    c->commentId = integerOf(member(entry, "cid"));
    c->commentContent = textOf(member(entry, "cnt"));
    c->commetnType = textOf(member(entry, "type"));
    c->createTime = integerOf(member(entry, "ct"));
    return c;
  });
}

VZUserService::CommentList VZUserService::converToUserCenterLikeList(const json& content) {
  return each<VZUserCommentItem>(content, [](const json& entry) {
    auto c = kit::make<VZUserCommentItem>();
    c->sourceUserInfo = person(member(entry, "user_info"), {.name = "user_name"});
    c->postInfo = postOf(member(entry, "post_info"), "user_id");
    c->createTime = integerOf(member(entry, "ct"));
    return c;
  });
}

VZUserService::CommentList VZUserService::converToUserMessageList(const json& content) {
  return each<VZUserCommentItem>(content, [](const json& entry) {
    auto c = kit::make<VZUserCommentItem>();
    c->sourceUserInfo = person(member(entry, "from_user_info"), {.name = "suer_name"});
    c->acceptUserInfo = person(member(entry, "to_user_info"), {.name = "suer_name"});
    c->commentContent = textOf(member(entry, "msg"));
    c->createTime = integerOf(member(entry, "ct"));
    return c;
  });
}
