/*
 * Turns one post dictionary of the shop service into a typed item, reading each value by key and
 * leaving the nested picture and user to their own converters.
 */
#include "shop/VZFeedPostItem.h"

#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"

using json = nlohmann::json;
using vzanswer::member;

std::shared_ptr<VZFeedPostItem> VZFeedPostItem::converToItem(const json& post) const {
  auto text = [](const json& o, const char* key) { return lq::convert::textOf(member(o, key)); };
  auto number = [](const json& o, const char* key) { return lq::convert::integerOf(member(o, key)); };
  auto item = kit::make<VZFeedPostItem>();
  item->createTime = text(post, "create_time");
  item->imageInfo = VZImageItem::fromAnswer(member(post, "image_info"));
  item->likeNum = number(post, "like_num");
  item->placeId = number(post, "place_id");
  item->postContent = text(post, "post_content");
  item->postType = text(post, "post_type");
  // The author's id is taken from the post itself, independently of the "user_id" inside
  // "user_info".
  item->postUserId = number(post, "user_id");
  const json& user = member(post, "user_info");
  // The list names the user keys wanted from this answer.
  item->userInfo = VZUserInfoItem::fromAnswer(user, {"user_id", "user_name", "user_nick", "signature", "user_image"});
  return item;
}
