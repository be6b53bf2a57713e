/*
 * Pins down how VZShopService turns JSON into shop, post, technician and goods records. The
 * converters differ in the keys they read, so the same key can fill another field or be ignored
 * depending on the converter; sending one JSON list through several of them makes this visible.
 * Null and absent are kept apart as well: null becomes 0 for some fields and leaves others empty,
 * and a few fields give 0 even when their key is absent. Several inputs therefore carry rival keys
 * with different values, such as "like_num" 7 and "likenum" 5, so that the result tells which one
 * was read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "kit/core/Make.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZStoreGoodsItem.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZFeedPostItem.h"
#include "shop/VZShopService.h"
#include "support/TestEnvironment.h"

namespace {

using nlohmann::json;
using Number = std::optional<int64_t>;
using Text = std::optional<std::string>;
// Marks a field that holds no value. That differs from 0: an optional equals 0 only when it really
// holds 0, so the checks can tell a null turned into 0 from a field left empty.
constexpr std::nullopt_t kEmpty = std::nullopt;

class ShopConverters : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees a service that another one has
  // used.
  std::shared_ptr<VZShopService> shops = kit::make<VZShopService>();
};

TEST_F(ShopConverters, OneShop) {
  struct Case {
    const char* name;
    json shop;
    // An ASSERT that fails in here leaves only this function, so the remaining cases still run.
    std::function<void(const VZShopProfileItem&)> check;
  };
  const std::vector<Case> cases = {
      {"null gives 0 where the table says so; an absent key leaves the field empty",
       {{"id", 7},
        {"store_id", 9},
        {"fans_num", nullptr},
        {"store_audit", nullptr},
        {"store_verify", nullptr},
        {"store_name", nullptr},
        {"is_followed", nullptr},
        {"store_latitude", "30.25"}},
       [](const VZShopProfileItem& s) {
         EXPECT_EQ(s.store_id, 7) << "the id comes from \"id\"";
         EXPECT_EQ(s.fans_num, 0);
         EXPECT_EQ(s.store_audit, 0);
         EXPECT_EQ(s.store_verify, 0);
         // The rule for null is set per field: the three numbers above turn it into 0, while the
         // name and is_followed stay empty, just as if their keys were absent.
         EXPECT_EQ(s.store_name, kEmpty);
         EXPECT_EQ(s.is_followed, kEmpty);
         EXPECT_EQ(s.create_time, kEmpty);
         // Arrives as the text "30.25" and is stored as a number.
         EXPECT_EQ(s.store_latitude, 30.25);
         EXPECT_EQ(s.pic_num, kEmpty);
         EXPECT_TRUE(s.pics.empty());
         EXPECT_EQ(s.goods_num, kEmpty);
         EXPECT_EQ(s.store_Iscoupons, kEmpty);
       }},
      {"\"extinfo\" null: no booking hours and star_ac 0; an owner of one entry is none",
       {{"extinfo", nullptr}, {"store_owner_info", {{"user_id", 3}}}},
       [](const VZShopProfileItem& s) {
         EXPECT_EQ(s.subscribe_starttime, kEmpty);
         // Unlike the booking hours, star_ac falls back to 0 when "extinfo" is null, of another
         // kind or missing along with the whole object. A 0 therefore does not prove that the JSON
         // held one.
         EXPECT_EQ(s.star_ac, 0);
         // user_id 3 alone is not enough for an owner, although it is a usable id; the next case
         // adds more entries and gets one.
         EXPECT_FALSE(s.ownerItem);
         EXPECT_FALSE(s.store_owner_info);
       }},
      {"\"extinfo\" with star_ac 1 and hours; an owner of two entries with the real name",
       {{"extinfo", {{"star_ac", 1}, {"subscribe_starttime", "10:00"}, {"subscribe_endtime", "21:00"}}},
        {"store_owner_info", {{"user_id", 3}, {"user_nick", "店主"}, {"realname", "王小甲"}, {"fans_num", nullptr}}}},
       [](const VZShopProfileItem& s) {
         EXPECT_EQ(s.star_ac, 1);
         EXPECT_EQ(s.subscribe_starttime, "10:00");
         EXPECT_EQ(s.subscribe_endtime, "21:00");
         ASSERT_TRUE(s.ownerItem);
         EXPECT_EQ(s.ownerItem->user_id, 3);
         EXPECT_EQ(s.ownerItem->user_nick(), "店主");
         EXPECT_EQ(s.ownerItem->real_name, "王小甲");
         // The shop's own fans_num turns null into 0, but the owner's does not, so the same key
         // needs different handling on the two records.
         EXPECT_EQ(s.ownerItem->fans_num, kEmpty) << "the owner's nulls are swept";
         EXPECT_FALSE(s.store_owner_info) << "the converter sets only ownerItem";
       }},
      {"environment photos in order, pic_num null gives 0",
       {{"env_images",
         {{"pic_num", nullptr},
          {"pics", {{{"imageid", "e1"}, {"width", 640}, {"height", 400}}, {{"imageid", "e2"}, {"width", 300}}}}}}},
       [](const VZShopProfileItem& s) {
         // This 0 needs an "env_images" object with a null inside. When "env_images" is itself of
         // another kind, as in a later case, pic_num stays empty.
         EXPECT_EQ(s.pic_num, 0);
         ASSERT_EQ(s.pics.size(), 2u);
         EXPECT_EQ(s.pics[0]->imageid(), "e1");
         EXPECT_EQ(s.pics[0]->width, 640);
         EXPECT_EQ(s.pics[0]->height, 400);
         EXPECT_EQ(s.pics[1]->imageid(), "e2");
         EXPECT_EQ(s.pics[1]->height, kEmpty);
       }},
      {"counters and flags of one shop come from \"store_counters\"",
       {{"is_coupons", 1},
        {"store_counters",
         {{"goods_num", nullptr},
          {"posts_num", 4},
          {"is_coupons", 1},
          {"is_red", 0},
          {"is_subscribe", 2},
          {"manicurists_num", 3}}}},
       [](const VZShopProfileItem& s) {
         EXPECT_EQ(s.goods_num, 0);
         EXPECT_EQ(s.posts_num, 4);
         EXPECT_EQ(s.is_coupons, 1);
         EXPECT_EQ(s.is_red, 0);
         EXPECT_EQ(s.is_subscribe, 2);
         EXPECT_EQ(s.manicurists_num, 3);
         // The top-level "is_coupons" reaches store_Iscoupons only through the list converter
         // convertToDistanceData; for a single shop that field stays empty.
         EXPECT_EQ(s.store_Iscoupons, kEmpty);
       }},
      {"nested values of another kind count as absent",
       {{"extinfo", "x"}, {"store_owner_info", json::array({1, 2})}, {"env_images", 3}, {"store_counters", nullptr}},
       [](const VZShopProfileItem& s) {
         EXPECT_EQ(s.star_ac, 0);
         EXPECT_FALSE(s.ownerItem);
         EXPECT_EQ(s.pic_num, kEmpty);
         EXPECT_EQ(s.goods_num, kEmpty);
       }},
      {"no object at all: everything empty but star_ac 0", nullptr,
       [](const VZShopProfileItem& s) {
         EXPECT_EQ(s.store_id, kEmpty);
         EXPECT_EQ(s.fans_num, kEmpty);
         EXPECT_EQ(s.store_verify, kEmpty);
         EXPECT_EQ(s.star_ac, 0);
       }},
  };
  for (const auto& c : cases) {
    // The checks run through a function pointer of sorts, so the case name in the trace shows
    // which input a failure belongs to.
    SCOPED_TRACE(c.name);
    // A record comes back even for the null input, so a caller gets an object with empty fields
    // and not a null pointer.
    auto shop = shops->convertToShopProfileItem(c.shop);
    ASSERT_TRUE(shop);
    c.check(*shop);
  }
}

TEST_F(ShopConverters, ShopListsAndRankings) {
  const json list = json::array({
      {{"id", 1},
       {"is_coupons", 1},
       {"like_num", 7},
       {"likenum", 5},
       {"post_num", 2},
       {"postnum", 9},
       {"distance", "1234.5"},
       {"extinfo", {{"subscribe_starttime", "10:00"}}}},
      {{"id", 2}, {"is_red", nullptr}, {"subscribe_count", nullptr}, {"star_ac", nullptr}, {"store_verify", nullptr}},
      "not an object",
      {{"id", 3}, {"is_subscribe", nullptr}, {"star_ac", 1}, {"subscribe_count", 4}, {"extinfo", "x"}},
  });
  auto distance = shops->convertToDistanceData(list);
  ASSERT_EQ(distance.size(), 3u) << "an element that is not an object is skipped";
  // Filled by position below, so a field added or moved here shifts the meaning of the columns in
  // each row.
  struct Row {
    Number id, iscoupons, issubscribe, isRed, starAc, subscribeCount, verify, likeNum, postNum;
    Text distance, start;
  };
  // Row 1 has no "star_ac" and still expects 0, while isRed, subscribeCount and verify, equally
  // absent, stay empty. Row 2 has all four as null and expects 0 for each. The third row belongs
  // to the fourth list element, because the text before it is skipped.
  const std::vector<Row> expected = {
      {1, 1, kEmpty, kEmpty, 0, kEmpty, kEmpty, 7, 2, "1234.5", "10:00"},
      {2, kEmpty, kEmpty, 0, 0, 0, 0, kEmpty, kEmpty, kEmpty, kEmpty},
      {3, kEmpty, 0, kEmpty, 1, 4, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& s = *distance[i];
    const Row& e = expected[i];
    EXPECT_EQ(s.store_id, e.id);
    EXPECT_EQ(s.store_Iscoupons, e.iscoupons);
    EXPECT_EQ(s.store_Issubscribe, e.issubscribe);
    EXPECT_EQ(s.is_coupons, kEmpty) << "list flags go to store_Iscoupons and store_Issubscribe";
    EXPECT_EQ(s.is_red, e.isRed);
    EXPECT_EQ(s.star_ac, e.starAc);
    EXPECT_EQ(s.subscribe_count, e.subscribeCount);
    EXPECT_EQ(s.store_verify, e.verify);
    EXPECT_EQ(s.like_num, e.likeNum);
    EXPECT_EQ(s.post_num, e.postNum);
    EXPECT_EQ(s.distance, e.distance);
    EXPECT_EQ(s.subscribe_starttime, e.start);
  }

  // The same list as above, so each difference comes from the converter: this one reads "likenum"
  // and "postnum" and puts "is_coupons" into the field of that name.
  auto ranked = shops->convertToRankListData(list);
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0]->like_num, 5) << "rankings read \"likenum\"";
  EXPECT_EQ(ranked[0]->post_num, 9);
  EXPECT_EQ(ranked[0]->is_coupons, 1);
  EXPECT_EQ(ranked[0]->store_Iscoupons, kEmpty);
  EXPECT_EQ(ranked[1]->is_red, kEmpty) << "no defaults in a ranking";
  EXPECT_EQ(ranked[1]->star_ac, kEmpty);

  // Null, an object, a text and an empty array all give an empty result, so callers can loop over
  // it without testing the kind of JSON first.
  for (const json& notAList : {json(), json::object(), json("x"), json::array()}) {
    EXPECT_TRUE(shops->convertToDistanceData(notAList).empty());
    EXPECT_TRUE(shops->convertToRankListData(notAList).empty());
    EXPECT_TRUE(shops->convertToShopPostItemArray(notAList).empty());
    EXPECT_TRUE(shops->converToPostItemArray(notAList).empty());
    EXPECT_TRUE(shops->convertToShopPost(notAList).empty());
    EXPECT_TRUE(shops->convertToStoreAllGoods(notAList).empty());
    EXPECT_TRUE(shops->convertToStoreNail(notAList).empty());
  }
}

TEST_F(ShopConverters, Posts) {
  const json posts = json::array({
      {{"id", 11},
       {"commentNUM", 3},
       {"like_num", 7},
       {"likenum", 5},
       {"is_share_order", 1},
       {"price", "12.5"},
       {"post_content", "好看"},
       {"user_id", 4},
       {"create_time", "2026-12-01 10:00:00"},
       {"image_info", {{"imageid", "p1"}, {"width", 300}, {"height", 400}, {"filename", "a.jpg"}}},
       {"user_info", {{"user_id", 4}, {"user_nick", "小甲"}, {"user_name", nullptr}}}},
      {{"id", 12}, {"is_share_order", nullptr}},
  });
  // Both converters get the same posts; they differ in the like count, 7 against 5, and in whether
  // "is_share_order" is read.
  auto own = shops->convertToShopPostItemArray(posts);
  auto ranked = shops->converToPostItemArray(posts);
  ASSERT_EQ(own.size(), 2u);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(own[0]->post_id, 11);
  EXPECT_EQ(own[0]->comment_num, 3);
  EXPECT_EQ(own[0]->like_num, 7);
  EXPECT_EQ(ranked[0]->like_num, 5);
  EXPECT_TRUE(own[0]->is_share_order);
  EXPECT_FALSE(ranked[0]->is_share_order) << "only the shop-post converter reads is_share_order";
  EXPECT_FALSE(own[1]->is_share_order);
  // The text "12.5" is stored as whole hundredths: 12.5 * 100 = 1250.
  EXPECT_EQ(own[0]->price, 1250);
  EXPECT_EQ(own[0]->post_content(), "好看");
  ASSERT_TRUE(own[0]->image_info && own[0]->user);
  EXPECT_EQ(own[0]->image_info->imageid(), "p1");
  EXPECT_EQ(own[0]->image_info->filename, "a.jpg");
  EXPECT_EQ(own[0]->user->user_nick(), "小甲");
  EXPECT_EQ(own[0]->user->user_name, kEmpty);
  ASSERT_TRUE(own[1]->image_info && own[1]->user) << "made even without the nested objects";
  EXPECT_EQ(own[1]->image_info->imageid(), kEmpty);

  // Builds VZFeedPostItem records, whose fields have other names, from the same posts. Like the
  // shop-post converter it reads "like_num", hence 7.
  auto feed = shops->convertToShopPost(posts);
  ASSERT_EQ(feed.size(), 2u);
  EXPECT_EQ(feed[0]->likeNum, 7);
  ASSERT_TRUE(feed[1]->imageInfo && feed[1]->userInfo);
  // The JSON has id 11, but this record does not carry it; code that needs the id has to use
  // post_id from convertToShopPostItemArray.
  EXPECT_EQ(feed[0]->postId, kEmpty);
}

TEST_F(ShopConverters, TechniciansGoodsAndBanners) {
  auto users = shops->convertToStoreNail(json::array({
      {{"user_id", 1}, {"fans_num", nullptr}, {"realname", "王"}, {"user_nick", "甲"}},
      {{"user_id", 2}, {"verify_status", 1}, {"like_num", 3}, {"latest_posts", json::array({1})}},
      {{"user_id", 3}, {"verify_status", nullptr}},
  }));
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[0]->fans_num, 0);
  EXPECT_EQ(users[0]->real_name, "王");
  EXPECT_EQ(users[0]->verify_status, 0) << "absent gives 0";
  // Only some fields have a default: "verify_status" and "like_num" are both absent for this user,
  // yet one gives 0 and the other stays empty.
  EXPECT_EQ(users[0]->like_num, kEmpty);
  EXPECT_EQ(users[1]->verify_status, 1);
  EXPECT_EQ(users[1]->like_num, 3);
  ASSERT_TRUE(users[1]->latest_posts);
  EXPECT_EQ(users[2]->verify_status, 0);

  auto goods = shops->convertToStoreAllGoods(json::array({{{"id", 12}, {"title", "樱花"}, {"goods_id", 99}}, 5}));
  ASSERT_EQ(goods.size(), 1u);
  // The id is taken from "id", so the rival "goods_id" of 99 must not show up. The bare 5 in the
  // list is skipped like other elements that are not objects.
  EXPECT_EQ(goods[0]->goods_id, 12);
  EXPECT_EQ(goods[0]->goods_title, "樱花");

  struct Price {
    json value;
    Text printed;
  };
  // A whole number, a fraction and a text must all end up as the same kind of amount and print
  // with two decimals, so "58.5" comes out as "58.50".
  for (const Price& p : std::vector<Price>{{88, "88.00"}, {19.99, "19.99"}, {"58.5", "58.50"}}) {
    auto item = shops->getGoodsItem({{"discount_price", p.value}, {"original_price", p.value}});
    ASSERT_TRUE(item->moment_price);
    EXPECT_EQ(vzmoney::yuanText(*item->moment_price), p.printed);
    EXPECT_EQ(item->old_price, item->moment_price);
  }
  // One flat goods record is gathered from several nested objects: the description and tags from
  // "goods_info", the shop from "store_info" and the hours from "store_subscribe_conf".
  auto item = shops->getGoodsItem({
      {"id", 5},
      {"title", "法式"},
      {"cost_time_hour", 1},
      {"sales_num", 30},
      {"image_list", json::array({"a", "b"})},
      {"goods_info",
       {{"description", "说明"},
        {"sort_list", json::array({"法式", "裸色"})},
        {"image_info_list", json::array({{{"imageid", "g1"}, {"width", 10}, {"height", 20}, {"mime", "image/png"}}})}}},
      {"store_info", {{"store_id", 3}, {"store_name", "甲店"}, {"is_subscribe", 2}, {"store_latitude", 30.5}}},
      {"store_subscribe_conf", {{"subscribe_starttime", "10:00"}, {"subscribe_endtime_home", "20:00"}}},
  });
  EXPECT_EQ(item->moment_price, kEmpty) << "without a price the field stays unset";
  // This record keeps the id, hours and sales as texts, so 5, 1 and 30 become "5", "1" and "30".
  // The goods_id from convertToStoreAllGoods is a number, and comparing the two needs a
  // conversion.
  EXPECT_EQ(item->goods_id, "5");
  EXPECT_EQ(item->goodsTitle, "法式");
  EXPECT_EQ(item->cost_hour, "1");
  EXPECT_EQ(item->sale_num, "30");
  EXPECT_EQ(item->goods_descripition, "说明");
  EXPECT_EQ(item->tag_list, (std::vector<std::string>{"法式", "裸色"}));
  // The names cross over: the texts under "image_list" fill imageArray, while image_list is built
  // from "image_info_list" inside "goods_info".
  EXPECT_EQ(item->imageArray, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(item->image_list.size(), 1u);
  EXPECT_EQ(item->image_list[0]->mime, "image/png");
  EXPECT_EQ(item->store_id, "3");
  EXPECT_EQ(item->store_name, "甲店");
  EXPECT_EQ(item->store_Issubscribe, 2);
  EXPECT_EQ(item->store_latitude, 30.5);
  // "store_info" is used twice, for the flat fields above and for this nested shop. The nested id
  // is read from "store_id", whereas convertToShopProfileItem reads "id", so the two ways of
  // building a shop are not interchangeable.
  ASSERT_TRUE(item->profileItem);
  EXPECT_EQ(item->profileItem->store_id, 3);
  EXPECT_EQ(item->store_startTime, "10:00");
  EXPECT_EQ(item->subscribe_endtime_home, "20:00");
  // Only the end of the home hours was given; the start stays empty and does not borrow the
  // "10:00" of the shop hours.
  EXPECT_EQ(item->subscribe_starttime_home, kEmpty);

  // The array holds a real object, so the empty result is not the rule for input that is no list:
  // this entry itself yields no banner.
  EXPECT_TRUE(shops->converToBannerArray(json::array({{{"banner_type", "link_1"}}})).empty());
}

}  // namespace
