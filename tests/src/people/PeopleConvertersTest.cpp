// The converters of the people and message answers, on small fixtures: which rows come out, in
// what order, which keys fill which fields, and what malformed answers give.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "album/VZUserFollowAlbumItem.h"
#include "people/VZUserCommentItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

namespace {

using nlohmann::json;
using S = VZUserService;

// Gives null when the object is of another class or is itself null, so a test can check the kind
// of a row and then read its fields.
template <class T>
std::shared_ptr<T> as(const std::shared_ptr<kit::Object>& o) {
  return std::dynamic_pointer_cast<T>(o);
}

TEST(PeopleConverters, LikedPostsKeepTheListedKindsInOrder) {
  // The first entry is full, the second is of a kind the list leaves out, and the third has
  // nothing but its kind and id, which shows what missing keys turn into.
  const json content = json::parse(R"([
    {"post_type":"post","post_id":1,"is_share_order":1,"post_content":"红色$渐变","like_num":4,"place_id":6,
     "create_time":"2016-01-02 03:04:05","user_id":9,
     "image_info":{"imageid":"abc","width":640,"height":480},
     "user_info":{"user_id":9,"user_nick":null,"user_name":"lq9","signature":"嗨","user_image":"img9"}},
    {"post_type":"audio","post_id":2},
    {"post_type":"video","post_id":3}
  ])");
  const auto posts = S::convertToLikeList(content);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0]->post_id, 1);
  EXPECT_EQ(posts[1]->post_id, 3);
  EXPECT_TRUE(posts[0]->is_share_order);
  EXPECT_FALSE(posts[1]->is_share_order) << "no \"is_share_order\": false";
  // The text is kept up to the "$"; the sign and what follows are dropped.
  EXPECT_EQ(posts[0]->post_content(), "红色");
  EXPECT_EQ(posts[0]->like_num, 4);
  EXPECT_EQ(posts[0]->place_id, 6);
  EXPECT_EQ(posts[0]->create_time(), "2016-01-02 03:04:05");
  EXPECT_EQ(posts[0]->image_info->imageid(), "abc");
  EXPECT_EQ(posts[0]->image_info->width, 640);
  ASSERT_TRUE(posts[0]->user);
  EXPECT_EQ(posts[0]->user->user_name, "lq9");
  EXPECT_EQ(posts[0]->user->signature, "嗨");
  EXPECT_FALSE(posts[0]->user->user_nick()) << "a nested null is cleaned";
  ASSERT_TRUE(posts[1]->user && posts[1]->image_info) << "absent nested records are made empty";
  EXPECT_FALSE(posts[1]->user->user_id);
}

TEST(PeopleConverters, OneContentUnderEachKind) {
  // One entry that can be read as a person, an album or a shop, so each kind must pick its own
  // keys from the same "info". Its "id" 3 becomes the album's or the shop's id, while the person
  // takes "user_id" 9.
  const json content = json::parse(R"([{"fans_num":null,"fid":11,"follow_type":2,"type":"user","post_num":5,
    "likes_num":8,"subscribe_num":12,
    "info":{"id":3,"user_id":9,"user_name":"lq9","user_nick":null,"user_image":"img9","user_type":1,
            "collect_title":"春","collect_detail":"粉色","front_image":["a","b"],
            "host_info":{"user_id":4,"user_nick":"甲","signature":null,"user_image":"i4"},
            "store_name":"小店","distance":"1200","store_Iscoupons":1}}])");

  const auto people = S::convetToFansList(content, 0);
  ASSERT_EQ(people.size(), 1u);
  auto fan = as<VZFansItem>(people[0]);
  ASSERT_TRUE(fan);
  EXPECT_FALSE(fan->fans_num) << "an outer null stays a missing value";
  EXPECT_EQ(fan->fid, 11);
  EXPECT_EQ(fan->followType, 2);
  EXPECT_EQ(fan->sourceType, "user");
  EXPECT_EQ(fan->post_num, 5);
  ASSERT_TRUE(fan->userInfo);
  EXPECT_EQ(fan->userInfo->user_id, 9);
  EXPECT_EQ(fan->userInfo->user_name, "lq9");
  EXPECT_FALSE(fan->userInfo->user_nick()) << "a nested null is cleaned";
  EXPECT_EQ(fan->userInfo->user_type(), 1);
  EXPECT_EQ(fan->userInfo->like_num, 8) << "from the entry's \"likes_num\"";
  // Like the likes, the number of posts stands beside "info" and is copied onto the user as well
  // as onto the fan.
  EXPECT_EQ(fan->userInfo->post_num, 5);

  const auto albums = S::convetToFansList(content, 1);
  ASSERT_EQ(albums.size(), 1u);
  auto album = as<VZUserFollowAlbumItem>(albums[0]);
  ASSERT_TRUE(album);
  EXPECT_EQ(album->collect_id, 3);
  EXPECT_EQ(album->collect_title, "春");
  EXPECT_EQ(album->collect_detail, "粉色");
  EXPECT_EQ(album->front_image, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(album->fans_num);
  ASSERT_TRUE(album->userInfo);
  // The album's owner comes from "host_info"; the "user_id" 9 beside it is not used.
  EXPECT_EQ(album->userInfo->user_id, 4);
  EXPECT_EQ(album->userInfo->user_nick(), "甲");
  EXPECT_FALSE(album->userInfo->signature);

  const auto shops = S::convetToFansList(content, 2);
  ASSERT_EQ(shops.size(), 1u);
  auto shop = as<VZShopProfileItem>(shops[0]);
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->store_id, 3);
  EXPECT_EQ(shop->store_name, "小店");
  EXPECT_EQ(shop->post_num, 5) << "outside \"info\"";
  EXPECT_EQ(shop->subscribe_count, 12) << "outside \"info\"";
  // Stays text as it was sent; it is not turned into a number.
  EXPECT_EQ(shop->distance, "1200");
  EXPECT_FALSE(shop->store_Iscoupons) << "read from \"is_coupons\" only";

  EXPECT_TRUE(as<VZUserFollowAlbumItem>(S::convetToFansList(content, 7).at(0))) << "any other kind: albums";
}

TEST(PeopleConverters, ShopFlags) {
  struct Row {
    const char* info;
    // An empty optional stands for a key that was not sent, which differs from a sent 0. The star
    // is never empty in these rows; it falls back to 0.
    std::optional<int64_t> coupons, subscribe, star;
  };
  // The star's value is the one in "info", but it counts only if "extinfo" is an object that has a
  // "star_ac" key. With 2 outside and 1 inside the result is 2; with no such key, or with
  // "extinfo" being the mere text "star_ac", it is 0. Other numbers pass through as sent, such as
  // 3 for "is_subscribe".
  const Row rows[] = {
      {R"({"is_coupons":1})", 1, std::nullopt, 0},
      {R"({})", std::nullopt, std::nullopt, 0},
      {R"({"is_coupons":0,"is_subscribe":3})", 0, 3, 0},
      {R"({"star_ac":2})", std::nullopt, std::nullopt, 0},
      {R"({"star_ac":2,"extinfo":{"star_ac":1}})", std::nullopt, std::nullopt, 2},
      {R"({"star_ac":2,"extinfo":{"other":1}})", std::nullopt, std::nullopt, 0},
      {R"({"star_ac":2,"extinfo":"star_ac"})", std::nullopt, std::nullopt, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.info);
    // Wraps the row as the "info" of a single entry and reads it as kind 2, a shop.
    auto shop = as<VZShopProfileItem>(S::convetToFansList(json::array({{{"info", json::parse(row.info)}}}), 2).at(0));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->store_Iscoupons, row.coupons);
    EXPECT_EQ(shop->store_Issubscribe, row.subscribe);
    EXPECT_EQ(shop->star_ac, row.star);
  }
}

TEST(PeopleConverters, ReceivedCommentsLikesAndMessages) {
  // Holds wrong values next to the right ones: "user_name" beside "suer_name", and "user_id" 99
  // beside "post_user_id" 7. Reading the usual key would therefore fail the checks.
  const json comment = json::parse(R"([{"from_user_info":{"user_id":5,"suer_name":"lq5","user_name":"wrong",
      "user_nick":"乙","user_image":"i5","signature":null},
    "to_user_info":{"user_id":7,"suer_name":"lq7"},
    "post_info":{"post_id":3,"post_image":"p3","post_type":"slide","post_user_id":7,"user_id":99},
    "imid":"m1","cid":44,"cnt":123,"type":"2","ct":1450000000}])");
  const auto comments = S::converToCommentList(comment);
  ASSERT_EQ(comments.size(), 1u);
  // A reference into the list, which must outlive it; the list stays in scope to the end of the
  // test.
  const auto& c = *comments[0];
  EXPECT_EQ(c.sourceUserInfo->user_name, "lq5") << "the login name comes from \"suer_name\"";
  EXPECT_EQ(c.sourceUserInfo->user_nick(), "乙");
  EXPECT_FALSE(c.sourceUserInfo->signature);
  EXPECT_EQ(c.acceptUserInfo->user_id, 7);
  EXPECT_EQ(c.postInfo->post_id, 3);
  EXPECT_EQ(c.postInfo->post_type, "slide");
  EXPECT_EQ(c.postInfo->user_id, 7) << "the author from \"post_user_id\"";
  EXPECT_EQ(c.imageId, "m1");
  EXPECT_EQ(c.commentId, 44);
  EXPECT_EQ(c.commentContent, "123") << "a number becomes its decimal text";
  EXPECT_EQ(c.commetnType, "2");
  EXPECT_EQ(c.createTime, 1450000000);

  // The likes use other keys than the comments: the login name from "user_name" and the post's
  // author from "user_id".
  const auto likes = S::converToUserCenterLikeList(json::parse(R"([{"user_info":{"user_id":5,"user_name":"lq5"},
      "post_info":{"post_id":3,"user_id":7},"ct":9}, {}])"));
  ASSERT_EQ(likes.size(), 2u);
  EXPECT_EQ(likes[0]->sourceUserInfo->user_name, "lq5");
  EXPECT_EQ(likes[0]->postInfo->user_id, 7);
  EXPECT_EQ(likes[0]->createTime, 9);
  EXPECT_FALSE(likes[0]->acceptUserInfo) << "the likes carry no receiver";
  ASSERT_TRUE(likes[1]->sourceUserInfo && likes[1]->postInfo) << "an empty entry still has its nested records";

  // Messages name the sender by "suer_name" as comments do, but their text comes from "msg"
  // instead of "cnt".
  const auto messages = S::converToUserMessageList(
      json::parse(R"([{"from_user_info":{"suer_name":"lq5"},"to_user_info":{"user_id":7},"msg":"你好","ct":3}])"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->sourceUserInfo->user_name, "lq5");
  EXPECT_EQ(messages[0]->acceptUserInfo->user_id, 7);
  EXPECT_EQ(messages[0]->commentContent, "你好");
  EXPECT_FALSE(messages[0]->postInfo);
}

TEST(PeopleConverters, MalformedShapesGiveWhatCanBeRead) {
  // "content" that is no array gives no rows.
  for (const char* content : {R"({"info":{}})", R"("[]")", "null", "7"}) {
    SCOPED_TRACE(content);
    // The second text parses to a JSON string that merely looks like an array; it is not parsed a
    // second time, so it gives no rows either.
    const json c = json::parse(content);
    EXPECT_TRUE(S::convertToLikeList(c).empty());
    for (int64_t kind : {0, 1, 2}) EXPECT_TRUE(S::convetToFansList(c, kind).empty());
    EXPECT_TRUE(S::converToCommentList(c).empty());
    EXPECT_TRUE(S::converToUserCenterLikeList(c).empty());
    EXPECT_TRUE(S::converToUserMessageList(c).empty());
  }
  // Elements that are no objects are skipped; nested entries of the wrong shape give empty records.
  const json content = json::parse(R"([null, 3, "x", [1],
    {"fans_num":1,"info":null,"from_user_info":"x","post_info":[1],"user_info":7},
    {"fans_num":2,"info":"shop","to_user_info":null,"host_info":{},"post_type":"post","image_info":"x"}])");
  for (int64_t kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    // Of six elements the null, the number, the text and the array are skipped. Both objects stay,
    // though one has a null "info" and the other a text in its place.
    EXPECT_EQ(S::convetToFansList(content, kind).size(), 2u);
  }
  // The second object: its count is still read from the entry itself, while the user from the
  // unreadable "info" is there but empty.
  auto fan = as<VZFansItem>(S::convetToFansList(content, 0).at(1));
  ASSERT_TRUE(fan && fan->userInfo);
  EXPECT_EQ(fan->fans_num, 2);
  EXPECT_FALSE(fan->userInfo->user_id);
  const auto comments = S::converToCommentList(content);
  ASSERT_EQ(comments.size(), 2u);
  // Covers a text, an array and a null where a nested object belongs; each gives a record, so
  // readers need not check for null.
  ASSERT_TRUE(comments[0]->sourceUserInfo && comments[0]->postInfo && comments[1]->acceptUserInfo);
  EXPECT_FALSE(comments[0]->postInfo->post_id);
  EXPECT_EQ(S::converToUserCenterLikeList(content).size(), 2u);
  EXPECT_EQ(S::converToUserMessageList(content).size(), 2u);
  const auto posts = S::convertToLikeList(content);
  // The first object has no "post_type" and so is none of the listed kinds; this list drops it
  // where the others keep it.
  ASSERT_EQ(posts.size(), 1u);
  // A text in place of "image_info" still gives a picture record, with no width in it.
  EXPECT_TRUE(posts[0]->image_info && !posts[0]->image_info->width);
}

}  // namespace
