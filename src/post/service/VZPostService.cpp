/*
 * Builds the post requests and turns their answers into records. Most operations describe their
 * request as a form of key lists; fill runs the guard and copies the accepted keys into the query
 * dictionary, then fixed fields are added and the request is sent, in that order. Paged lists go
 * through sendPage, which moves a counter only when an answer arrives. The picture uploads skip
 * the form and set their path directly. The conversions read an answer member by member and build
 * new records without touching the service's state.
 */
#include "post/service/VZPostService.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using vzanswer::member, vzanswer::memberText;

namespace {

// The fields sent only as non-empty texts.
bool onlyAsText(const std::string& key) {
  // Both keys reach this test through a form's whenGiven list: "is_new" from the comment list and
  // "images" from the reply. A value that fails the text check is left out and does not stop the
  // request.
  return key == "is_new" || key == "images";
}

// Has three outcomes: a JSON boolean is taken as it is, a value readable as an integer is true
// unless it is 0, and the rest gives an empty result so that the caller picks the default. A 2
// gives true and a 0 gives false.
std::optional<bool> truth(const json& object, const char* key) {
  const auto& v = member(object, key);
  if (v.is_boolean()) return v.get<bool>();
  if (auto n = integerOf(v)) return *n != 0;
  return std::nullopt;
}

// The object's own "id" becomes bound_id, while store_id has its own key; swapping them would tie
// the evaluation to the wrong record.
std::shared_ptr<VZEvalutionItem> evaluation(const json& e) {
  auto item = kit::make<VZEvalutionItem>();
  item->store_id = integerOf(member(e, "store_id"));
  item->store_name = memberText(e, "store_name");
  item->title = memberText(e, "title");
  item->price = memberText(e, "price");
  item->type = memberText(e, "type");
  item->bound_id = integerOf(member(e, "id"));
  item->goodsImage = VZImageItem::fromAnswer(member(e, "image_info"));
  // Grades come as numbers or as decimal texts; a null leaves the grade empty.
  lq::detail::readByName(member(e, "image_grade"), item->image_grade);
  lq::detail::readByName(member(e, "server_grade"), item->server_grade);
  lq::detail::readByName(member(e, "effect_grade"), item->effect_grade);
  lq::detail::readByName(member(e, "punctual_grade"), item->punctual_grade);
  return item;
}

std::shared_ptr<VZUserInfoItem> author(const json& u) {
  auto user = VZUserInfoItem::fromAnswer(
      u, {"follow_type", "user_id", "user_name", "user_nick", "fans_num", "user_image", "signature"});
  // The type has a setter that takes the raw JSON value, so it stays out of the key list above;
  // the setter is not run for a null.
  if (!member(u, "user_type").is_null()) user->setUser_typeFromJSON(member(u, "user_type"));
  return user;
}

}  // namespace

// The guard comes first, so a refusal returns before a key is copied here. Keys named in neither
// list are not copied: for the post detail, {"post_id": 7, "x": 1} contributes only post_id.
bool VZPostService::fill(const Form& form, const json& parameters) {
  if (!beginGuarded(form.path, parameters, form.required, form.needsEntries)) return false;
  auto& out = queryDictionary();
  copyHeld(out, parameters, form.always);
  for (const char* key : form.whenGiven) {
    // This check has to precede the lookups below, because operator[] on a const json object is
    // undefined for an absent key.
    if (!holds(parameters, key)) continue;
    if (onlyAsText(key) && !VZStringUtil::shareInstance()->isNONil(parameters[key])) continue;
    out[key] = parameters[key];
  }
  return true;
}

// Serves operations that need nothing between filling and sending. Those that add fixed fields,
// page or wrap the success block call fill themselves.
void VZPostService::send(const Form& form, const json& parameters, Success success, Failure failure) {
  if (fill(form, parameters)) sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

// The counter is passed as a pointer to member, so one helper serves several independent lists.
// With a counter at 2, load-more asks for page 3; an answer sets the counter to 3, while a failure
// leaves it at 2 and the next try asks for 3 again. A second load-more started before the answer
// would also ask for 3.
void VZPostService::sendPage(int64_t page, int64_t VZPostService::*counter, Success arrived, Failure failure) {
  queryDictionary()["page_index"] = page;
  // The answer block writes into this object's counter, so it holds the service strongly until it
  // is released.
  auto self = this->self<VZPostService>();
  sendToSeriviceWithSuccess(
      [self, page, counter, arrived = std::move(arrived)](const std::string& path, const json& response) {
        (*self).*counter = page;
        // The counter is already updated here, so a load-more started inside the success block
        // asks for the following page.
        arrived(path, response);
      },
      std::move(failure));
}

void VZPostService::sendGetPostDetailWithDictionary(const json& parameters, DetailSuccess success, Failure failure) {
  if (!fill({"mapi/get_post_info", {"post_id"}, {"post_id"}, {}}, parameters)) return;
  // An unknown kind of post is not a failure: the success block runs with a null post, so callers
  // must check it.
  sendToSeriviceWithSuccess(convertingContent(&VZPostService::convertToDetailItem, std::move(success)),
                            std::move(failure));
}

void VZPostService::sendGetPostCommentListWithDictionary(const json& parameters, bool loadMore, CommentsSuccess success,
                                                         Failure failure) {
  if (!fill({"mapi/get_comments", {"post_id"}, {"post_id"}, {"is_new"}}, parameters)) return;
  // Added after fill, which begins the request this field belongs to.
  queryDictionary()["page_size"] = 11;
  // A reload asks for page 0 whatever the counter holds; the counter itself is reset only when
  // that page arrives.
  sendPage(loadMore ? postCommentPage_ + 1 : 0, &VZPostService::postCommentPage_,
           convertingContent(&VZPostService::convertToCommentItem, std::move(success)), std::move(failure));
}

void VZPostService::sendGetPostLikeListWithDictionary(const json& parameters, bool loadMore, FansSuccess success,
                                                      Failure failure) {
  if (!fill({"mapi/common_like", {"post_id"}, {"post_id"}, {}}, parameters)) return;
  queryDictionary()["page_size"] = 15;
  // Likers have their own counter, so paging through them does not move the position in the
  // comments.
  sendPage(loadMore ? postLikepage_ + 1 : 0, &VZPostService::postLikepage_,
           convertingContent(&VZPostService::convertToFansItem, std::move(success)), std::move(failure));
}

void VZPostService::sendPostLikeWithDictionary(const json& parameters, Success success, Failure failure) {
  send({"mapi/like_action", {"user_id", "post_id"}, {"user_id", "post_id"}, {}}, parameters, std::move(success),
       std::move(failure));
}

void VZPostService::sendPostUnLikeWithDictionary(const json& parameters, Success success, Failure failure) {
  send({"mapi/unlike_action", {"user_id", "post_id"}, {"user_id", "post_id"}, {}}, parameters, std::move(success),
       std::move(failure));
}

void VZPostService::sendPostReplayWithDictionary(const json& parameters, Success success, Failure failure) {
  // "comment_type" is in the always list but not among the required keys, so leaving it out does
  // not make the guard refuse the reply.
  if (!fill({"mapi/create_comment",
             {"post_id", "discuss_comment_id", "comment_content"},
             {"comment_type", "post_id", "discuss_comment_id", "comment_content"},
             {"images"}},
            parameters))
    return;
  // The key is in none of the form's lists, so a value given by the caller is not copied and this
  // one stands.
  queryDictionary()["comment_source"] = 3;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZPostService::sendPostDeleteWithDictionary(const json& parameters, Success success, Failure failure) {
  send({"mapi/delete_post", {"post_id"}, {"post_id"}, {}}, parameters, std::move(success), std::move(failure));
}

void VZPostService::reportPost(const json& parameters, Success success, Failure failure) {
  // No single key is required; the last flag only refuses a dictionary with no entries.
  send({"mapi/report_message", {}, {"report_id", "report_type", "report_content"}, {}, true}, parameters,
       std::move(success), std::move(failure));
}

void VZPostService::sendNewPostWithDictionary(const json& parameters, Success success, Failure failure) {
  // Every field is optional by itself, but an empty dictionary is refused.
  send({"mapi/new_post", {}, {}, {"post_content", "tags", "store_id", "collect_id", "price"}, true}, parameters,
       std::move(success), std::move(failure));
}

void VZPostService::sendImageWithDictionary(const json*, Success success, Failure failure) {
  // There are no caller keys to check, so the path is written straight into the query. The picture
  // must have been set on the service before this call.
  query()["requestMethod"] = "mapi/postimage";
  sendImageRequestWithSuccess(std::move(success), std::move(failure));
}

void VZPostService::sendImageWithRetryDictionary(const json*, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/postimage";
  // The same upload as above; the extra argument is the limit on attempts.
  sendImageRequestWithSuccess(std::move(success), std::move(failure), 5);
}

void VZPostService::getVideoPostDictionary(const json& parameters, Success success, Failure failure) {
  if (!fill({"mapi/get_video_info", {"vid"}, {"vid"}, {}}, parameters)) return;
  // The success block is wrapped to receive the content alone, which is why this operation cannot
  // use send.
  sendToSeriviceWithSuccess(handingContent(std::move(success)), std::move(failure));
}

void VZPostService::getPostRewardRedPacket(const json&, Success success, Failure failure) {
  // An empty value replaces the caller's dictionary. That passes because needsEntries keeps its
  // default of false; setting it would refuse every call.
  send({"mapi/generate_post_reward_red_packet", {}, {}, {}}, json(), std::move(success), std::move(failure));
}

void VZPostService::sendToRecordUserSharedOrder(const json&, Success success, Failure failure) {
  send({"mapi/set_shared_order_record", {}, {}, {}}, json(), std::move(success), std::move(failure));
}

void VZPostService::sendPostWithDictionary(const json& parameters, Success success, Failure failure) {
  if (!fill({"mapi/create_post", {}, {}, {"post_theme", "place_id", "post_content", "user_id"}, true}, parameters))
    return;
  // These two are fixed for a new post and are missing from the form's keys, so the caller cannot
  // override them. An update lists both keys and sends the caller's values.
  queryDictionary()["post_source"] = 2;
  queryDictionary()["post_type"] = 0;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZPostService::sendUpdatePostWithDictionary(const json& parameters, Success success, Failure failure) {
  send({"mapi/update_post",
        {},
        {},
        {"post_theme", "place_id", "post_content", "post_source", "post_type", "user_id"},
        true},
       parameters, std::move(success), std::move(failure));
}

// The kind decides how "post_content" is read. For "post" it is the text itself and the picture is
// in "image_info"; for "plot" and "topic" it is an object with the titles and a "slide" array of
// pictures.
std::shared_ptr<VZNewPostDetail1Item> VZPostService::convertToDetailItem(const json& k) const {
  const auto kind = memberText(k, "post_type");
  // A missing kind also ends here, since an empty optional differs from all three names.
  if (kind != "post" && kind != "plot" && kind != "topic") return nullptr;
  auto item = kit::make<VZNewPostDetail1Item>();
  item->collect_num = integerOf(member(k, "collect_num"));
  item->comment_num = integerOf(member(k, "comment_num"));
  item->create_time = memberText(k, "create_time");
  item->evaluate_id = integerOf(member(k, "evaluate_id"));
  item->post_id = integerOf(member(k, "post_id"));
  if (const auto& e = member(k, "evaluate_info"); e.is_object()) item->evalutionItem = evaluation(e);
  // A flag that is absent or unreadable counts as false.
  item->has_collected = truth(k, "has_collected").value_or(false);
  if (kind == "post") {
    item->postImageItem = VZImageItem::fromAnswer(member(k, "image_info"));
    item->title = memberText(k, "post_content");
  } else {
    const auto& p = member(k, "post_content");
    item->title = memberText(p, "title");
    item->topic_title = memberText(p, "topic_title");
    // Pictures keep the order of the array; without an array the list stays empty.
    if (const auto& slide = member(p, "slide"); slide.is_array())
      for (const auto& element : slide) item->imageArray.push_back(VZImageItem::fromAnswer(element, "file_id"));
  }
  item->isLiked = integerOf(member(k, "isLiked"));
  item->is_share_order = truth(k, "is_share_order").value_or(false);
  item->like_num = integerOf(member(k, "like_num"));
  item->post_type = kind;
  item->price = memberText(k, "price");
  // The tags are the keys of this object and the values are ignored: {"b": 1, "a": 2} gives "a",
  // "b". The order is that of the sorted keys, as nlohmann::json stores them, not the order sent.
  if (const auto& tags = member(k, "tagline"); tags.is_object())
    for (const auto& [tag, value] : tags.items()) item->tagArray.push_back(tag);
  item->user_info = author(member(k, "user_info"));
  // An empty object is treated like no shop, so shopProfileItem is not assigned a blank record.
  if (const auto& store = member(k, "store_info"); store.is_object() && !store.empty()) {
    auto shop = kit::make<VZShopProfileItem>();
    shop->store_id = integerOf(member(store, "id"));
    shop->store_name = memberText(store, "store_name");
    shop->store_type = integerOf(member(store, "store_type"));
    item->shopProfileItem = shop;
  }
  return item;
}

// Content that is not an array gives an empty list, and entries that are not objects are skipped,
// so the result can be shorter than the page received.
VZPostService::FansList VZPostService::convertToFansItem(const json& content) const {
  FansList likers;
  if (!content.is_array()) return likers;
  for (const auto& e : content) {
    if (!e.is_object()) continue;
    auto fan = kit::make<VZFansItem>();
    fan->fans_num = integerOf(member(e, "fans_num"));
    // The answer spells this key without the first underscore of the field's name.
    fan->be_liked_num = integerOf(member(e, "beliked_num"));
    // The user's fields lie directly in the entry, not in a nested "user_info" as in the post
    // detail.
    auto user = VZUserInfoItem::fromAnswer(e, {"signature", "user_id", "user_image", "user_nick", "user_name"});
    if (!member(e, "user_type").is_null()) user->setUser_typeFromJSON(member(e, "user_type"));
    fan->userInfo = user;
    likers.push_back(fan);
  }
  return likers;
}

VZPostService::CommentList VZPostService::convertToCommentItem(const json& content) const {
  return lq::modelsOfClass<VZNewCommentItem>(content);
}

std::shared_ptr<VZPostDetailItem> VZPostService::convertToItem(const json& d) const {
  auto post = kit::make<VZPostDetailItem>();
  if (const auto& u = member(d, "user_info"); u.is_object()) {
    post->user = VZUserInfoItem::fromAnswer(u, {"user_id", "user_nick", "user_image", "signature"});
  }
  // Both flags are assigned only when readable, so a missing one keeps the record's initial value.
  if (auto liked = truth(d, "isLiked")) post->isLiked = *liked;
  if (auto collected = truth(d, "has_collected")) post->has_collected = *collected;
  if (const auto& themes = member(member(d, "theme_info"), "themes"); themes.is_array()) {
    for (const auto& t : themes) {
      auto theme = kit::make<VZTagImageItem>();
      theme->theme_id = integerOf(member(t, "theme_id"));
      theme->theme_name = memberText(t, "theme_name");
      post->themeArray.push_back(theme);
    }
  }
  // The setters run only for texts that are present, so an absent one does not overwrite the
  // field.
  if (auto content = memberText(d, "post_content")) post->setPost_content(content);
  if (auto time = memberText(d, "create_time")) post->setCreate_time(time);
  if (const auto& image = member(d, "image_info"); image.is_object()) post->image_info = VZImageItem::fromAnswer(image);
  post->post_id = integerOf(member(d, "post_id"));
  post->post_image = memberText(d, "post_image");
  post->user_id = integerOf(member(d, "user_id"));
  post->place_id = integerOf(member(d, "place_id"));
  post->like_num = integerOf(member(d, "like_num"));
  // The shop is flattened into fields of the post here, whereas the detail conversion makes a
  // separate shop record. Its "id" becomes store_id.
  if (const auto& store = member(d, "store_info"); store.is_object()) {
    post->store_id = integerOf(member(store, "id"));
    post->store_name = memberText(store, "store_name");
    post->store_audit = integerOf(member(store, "store_audit"));
  }
  return post;
}
