/*
 * Checks how feed answers become VZFeedItem records and which fields a feed request carries. Two
 * converters take the same JSON: the one in VZUserService for the follow list and the one in
 * VZFindVC for cached answers. They agree on which entries survive but differ in a few fields, so
 * both are run on shared content and the differences are spelled out. The request tests then send
 * through VZUserService to the loopback service and read the fields back as text.
 */
#include <nlohmann/json.hpp>

#include "FeedScreenFixture.h"
#include "feed/VZFeedItem.h"
#include "feed/VZFindVC.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZStoreGoodsItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

namespace feedtest {
namespace {

json userSource() {
  // The null signature is there to show that a JSON null ends up as an absent value and not as a
  // text.
  return {{"user_id", 7}, {"user_nick", "小美"}, {"user_image", "av7"}, {"user_type", 1}, {"signature", nullptr}};
}

// A feed_info with more than five keys.
json info(json extra) {
  json base = {{"create_time", "2026-12-01 10:00:00"},
               {"like_num", 3},
               {"post_type", "x"},
               {"user_info", userSource()},
               {"a", 1},
               {"b", 2}};
  // Keys in extra replace those of the base, and the six base keys keep every entry built here
  // above the five-key limit. A call with empty braces passes a null value, which update would
  // reject by throwing, hence the check.
  if (extra.is_object()) base.update(extra);
  return base;
}

TEST(FollowFeed, ConverterKeepsPlotsAndShopGoodsAndDropsThinOrSourcelessEntries) {
  // Two entries to keep and two to drop: the third has a feed_info of exactly five keys, and the
  // fourth has enough keys but a source type of group and no source_info.
  json content = json::array({
      {{"feed_type", "plot"},
       {"time_stamp", "100"},
       {"source_type", "user"},
       {"feed_info",
        info({{"id", 7},
              {"post_id", 9},
              {"post_content", {{"title", "春天"}, {"slide", {{{"file_id", "f1"}, {"width", 10}, {"height", 20}}}}}},
              {"tagline", {{"猫眼", 1}, {"法式", 2}}}})},
       {"source_info", userSource()}},
      {{"feed_type", "goods"},
       {"time_stamp", "99"},
       {"source_type", "store"},
       {"feed_info", info({{"id", 123},
                           {"goods_info", {{"description", "手部护理"}, {"image_list", {"g1"}}}},
                           {"image_info_list", {{{"imageid", "i1"}, {"width", 1}, {"height", 2}}}}})},
       {"source_info", {{"store_id", 5}, {"store_name", "小店"}, {"extinfo", "text"}, {"store_logo", "own"}}}},
      {{"feed_type", "post"},
       {"time_stamp", "98"},
       {"source_type", "user"},
       {"feed_info", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}},
       {"source_info", userSource()}},
      {{"feed_type", "post"}, {"time_stamp", "97"}, {"source_type", "group"}, {"feed_info", info({{"id", 3}})}},
  });
  auto entries = VZUserService::converToFeedItem(content);
  // Stops here on a wrong count, since the checks below index into the list.
  ASSERT_EQ(entries.size(), 2u);
  const auto& plot = entries[0];
  EXPECT_EQ(plot->feed_type, "plot");
  ASSERT_TRUE(plot->feedNewPostDetail);
  // The entry carries both id 7 and post_id 9, so taking the wrong one shows up.
  EXPECT_EQ(plot->feedNewPostDetail->post_id, 9) << "post_id, not id";
  // In a plot, post_content is an object: its title becomes the text, its slide list the pictures,
  // and the two keys of tagline the tags.
  EXPECT_EQ(plot->feedNewPostDetail->post_content, "春天");
  EXPECT_EQ(plot->feedNewPostDetail->tagArray.size(), 2u);
  ASSERT_EQ(plot->feedNewPostDetail->imageArray.size(), 1u);
  ASSERT_TRUE(plot->feedSourceUserInfo);
  EXPECT_EQ(plot->feedSourceUserInfo->user_id, 7);
  EXPECT_FALSE(plot->feedSourceUserInfo->signature) << "a JSON null is cleared";
  EXPECT_FALSE(plot->shopProfileItem);

  const auto& goods = entries[1];
  ASSERT_TRUE(goods->goodsItem);
  // The number 123 from the answer is kept as text.
  EXPECT_EQ(goods->goodsItem->goods_id, "123");
  EXPECT_EQ(goods->goodsItem->goods_descripition, "手部护理");
  EXPECT_EQ(goods->goodsItem->image_list.size(), 1u);
  ASSERT_TRUE(goods->shopProfileItem);
  EXPECT_EQ(goods->shopProfileItem->store_id, 5);
  EXPECT_FALSE(goods->shopProfileItem->store_logo) << "an extinfo that is text gives no logo";

  // The Find tab's form of cached answers: goods fill only the shop list, the logo is the shop's own.
  auto cached = VZFindVC::converToFeedItem(content);
  ASSERT_EQ(cached.size(), 2u);
  EXPECT_TRUE(cached[1]->goodsItem->image_list.empty());
  EXPECT_EQ(cached[1]->goodsItem->store_image_list.size(), 1u);
  EXPECT_EQ(cached[1]->shopProfileItem->store_logo, "own");
}

TEST(FollowFeed, OtherKindsKeepTheirSourceAndSlidesWithoutTagsHaveNone) {
  // The video is a kind without a detail record of its own: it is kept with its source, and the
  // detail fields checked below stay empty. The slide has a null tagline and a comment count that
  // must not be carried over.
  json content = json::array({
      {{"feed_type", "video"},
       {"time_stamp", "1"},
       {"source_type", "user"},
       {"feed_info", info({})},
       {"source_info", userSource()}},
      {{"feed_type", "slide"},
       {"time_stamp", "2"},
       {"source_type", "user"},
       {"feed_info", info({{"id", 4}, {"tagline", nullptr}, {"comment_num", 9}})},
       {"source_info", userSource()}},
      {{"feed_type", "coupons"},
       {"time_stamp", "3"},
       {"source_type", "user"},
       {"feed_info", info({{"id", 8}, {"coupons_stock", 20}, {"extinfo", {{"remark", "周末可用"}}}})},
       {"source_info", userSource()}},
  });
  // Form 0 is the service's converter and form 1 the Find tab's. The expectations are shared
  // except for the coupon stock, which only form 0 fills.
  for (auto form : {0, 1}) {
    auto entries = form == 0 ? VZUserService::converToFeedItem(content) : VZFindVC::converToFeedItem(content);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0]->feedPostDetail || entries[0]->feedNewPostDetail || entries[0]->goodsItem ||
                 entries[0]->couponsItem);
    EXPECT_TRUE(entries[0]->feedSourceUserInfo);
    ASSERT_TRUE(entries[1]->feedPostDetail);
    EXPECT_TRUE(entries[1]->feedPostDetail->tagStrArray.empty());
    EXPECT_FALSE(entries[1]->feedPostDetail->comment_num) << "a slide carries no comment count";
    ASSERT_TRUE(entries[2]->couponsItem);
    EXPECT_EQ(entries[2]->couponsItem->remark, "周末可用");
    EXPECT_EQ(entries[2]->couponsItem->coupons_stock.has_value(), form == 0) << "the Find tab leaves out the stock";
  }
  // A null value in place of the list gives an empty result and does not throw.
  EXPECT_TRUE(VZUserService::converToFeedItem(json()).empty());
}

class FollowRequests : public ScreenTest {
 protected:
  // Each call makes a new service, so an orientation set for one row can't reach the next.
  std::shared_ptr<VZUserService> userService() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
};

TEST_F(FollowRequests, PageFieldsFollowTheOrientationAndThePlace) {
  service.onJson("mapi/get_feeds", answer(json::array()));
  struct Row {
    int64_t orientation;
    json parameters;
    std::map<std::string, std::string> fields;
    std::vector<std::string> absent;
  };
  // Orientation 1 asks for news and orientation 2 does not; with 0 the field is left out
  // altogether. Province and city lose their 省 and 市 endings and are joined with a dash, so 广东省
  // and 深圳市 become 广东-深圳, while 上海 without an ending passes unchanged. Coordinates are cut to
  // whole degrees, not rounded: 22.54 is sent as 22 and 113.9 as 113.
  const std::vector<Row> rows = {
      {1,
       {{"city", "深圳市"}, {"province", "广东省"}, {"latitude", 22.54}, {"longitude", 113.9}, {"time_stamp", "0"}},
       {{"city", "广东-深圳"},
        {"latitude", "22"},
        {"longitude", "113"},
        {"num", "15"},
        {"need_news", "1"},
        {"time_stamp", "0"}},
       {}},
      {2,
       {{"city", "上海"}, {"province", "上海市"}, {"latitude", 31}, {"longitude", 121}, {"time_stamp", "55"}},
       {{"city", "上海-上海"}, {"need_news", "0"}, {"time_stamp", "55"}},
       {}},
      {0, {{"time_stamp", "0"}}, {{"num", "15"}}, {"need_news", "city", "latitude"}},
  };
  // Counts requests over the whole test, because the service's record is not cleared between rows.
  // Each wait is for one more than before, and the newest request is then the last in the list.
  size_t sent = 0;
  for (const auto& row : rows) {
    auto s = userService();
    s->setFollowOrientation(row.orientation);
    s->sendFeedsListWithParameters(row.parameters, nullptr, nullptr);
    ASSERT_TRUE(waitFor("mapi/get_feeds", ++sent));
    auto request = requestsTo("mapi/get_feeds").back();
    for (const auto& [key, value] : row.fields) EXPECT_EQ(request.field(key), value) << row.orientation << " " << key;
    for (const auto& key : row.absent) EXPECT_FALSE(request.hasField(key)) << row.orientation << " " << key;
  }
  auto s = userService();
  // The status check uses the same address but asks for a single entry instead of 15, and wants
  // news although no orientation was set on this service.
  s->checkUserFollowListStatus({{"time_stamp", "88"}}, nullptr, nullptr);
  ASSERT_TRUE(waitFor("mapi/get_feeds", ++sent));
  auto check = requestsTo("mapi/get_feeds").back();
  EXPECT_EQ(check.field("num"), "1");
  EXPECT_EQ(check.field("need_news"), "1");
  EXPECT_EQ(check.field("time_stamp"), "88");
}

}  // namespace
}  // namespace feedtest
