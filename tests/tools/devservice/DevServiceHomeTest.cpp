// The Home tab's requests against the development service, sent through the home service and
// mapped by its converters.
#include <set>

#include "service/VZHomeService.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZHomeTagItem.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZUserInfoItem.h"
#include "tools/devservice/DevServiceFixture.h"

namespace devtest {
namespace {

using Home = DevServiceTest;

// Runs one operation of a fresh home service and waits until one of its blocks ran.
template <typename F>
svc::Outcome run(F&& request) {
  // A new service is made for each call, so what one request sets on it, such as the type in the
  // carousel request, does not carry over to the next.
  auto service = kit::make<VZHomeService>();
  service->init();
  svc::Outcome o;
  // The request gets two blocks that count into `o`. The first takes no arguments, so a caller's
  // own success block stores its records and then calls done(). The second keeps the error and the
  // raw answer, which the assertions print and codeOf reads.
  request(
      *service, [&o] { ++o.successes; },
      [&o](const std::optional<kit::Error>& e, const json& r) { ++o.failures, o.error = e, o.response = r; });
  EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
  return o;
}

TEST_F(Home, CarouselActivitiesThemesAndCitiesArriveAsRecords) {
  VZHomeService::BannerList banners;
  auto carousel = run([&](VZHomeService& s, auto done, auto fail) {
    s.setType(0);
    // The success block runs after this lambda has returned, so `done`, one of its parameters, is
    // captured by copy, while `banners` belongs to the test and may be held by reference.
    s.getHomeBanner(
        {{"channel", "index"}, {"banner_type", "banner"}}, false,
        [&, done](const std::string&, const VZHomeService::BannerList& b) { banners = b, done(); }, fail);
  });
  ASSERT_EQ(carousel.successes, 1) << carousel.response.dump();
  ASSERT_EQ(banners.size(), 5u) << "the Home carousel asks five";
  std::set<std::string> kinds;
  for (const auto& b : banners) {
    // A link_2 banner is told apart by the query of its detail: one that ends in "?store=1" is
    // noted as "link_2?store=1". The detail must hold a '?', since substr throws std::out_of_range
    // on the npos that find gives otherwise.
    kinds.insert(b->banner_type.value_or("") +
                 (b->banner_type == "link_2" ? b->detail->substr(b->detail->find('?')) : ""));
    ASSERT_FALSE(b->image_list.empty());
    EXPECT_TRUE(b->image_list[0]->imageid());
    EXPECT_GT(b->image_list[0]->width.value_or(0), 0);
  }
  EXPECT_TRUE(kinds.count("link_1"));
  EXPECT_TRUE(kinds.count("link_2?store=1"));
  EXPECT_TRUE(kinds.count("link_2?post=1"));
  EXPECT_TRUE(kinds.count("link_2?user=3"));
  EXPECT_EQ(banners[4]->jump_id, 1001) << "the image-text banner names its tutorial";

  // An optional tells a request that failed, which leaves it unset, from one that succeeded with
  // an empty list; the ASSERT_TRUE on each then stops the test before it is dereferenced.
  std::optional<VZHomeService::ActivityList> activities, recharge;
  run([&](VZHomeService& s, auto done, auto fail) {
    s.getHomeActivity(
        json(), [&, done](const std::string&, const auto& a) { activities = a, done(); }, fail);
  });
  run([&](VZHomeService& s, auto done, auto fail) {
    s.getHomeActivity(
        {{"channel", "channel_recharge"}}, [&, done](const std::string&, const auto& a) { recharge = a, done(); },
        fail);
  });
  ASSERT_TRUE(activities);
  ASSERT_EQ(activities->size(), 7u);
  for (const auto& a : *activities) {
    ASSERT_FALSE(a->image_list.empty());
    EXPECT_NE(a->image_list[0]->getDefaultImageURL().find("image/getimage/"), std::string::npos);
    EXPECT_TRUE(a->banner_type && a->title && a->source_user_info);
  }
  ASSERT_TRUE(recharge);
  ASSERT_EQ(recharge->size(), 1u);
  EXPECT_EQ(recharge->front()->title, "充值送券");

  VZHomeService::BannerList evaluation;
  run([&](VZHomeService& s, auto done, auto fail) {
    s.getEvalutionResultBanner(
        {{"channel", "channel_evaluation"}}, [&, done](const std::string&, const auto& b) { evaluation = b, done(); },
        fail);
  });
  ASSERT_EQ(evaluation.size(), 1u);
  EXPECT_EQ(evaluation[0]->banner_type, "link_1");

  VZHomeService::TagList tags;
  run([&](VZHomeService& s, auto done, auto fail) {
    s.getHomeTag(
        json(), [&, done](const std::string&, const auto& t) { tags = t, done(); }, fail);
  });
  ASSERT_EQ(tags.size(), 3u) << "the theme 55133 is left out";
  EXPECT_EQ(tags[0]->themeImageArray.size(), 4u);
  EXPECT_TRUE(tags[0]->themePic4);

  VZHomeService::CityList cities;
  run([&](VZHomeService& s, auto done, auto fail) {
    s.getServedCities(
        json(), [&, done](const std::string&, const auto& c) { cities = c, done(); }, fail);
  });
  std::vector<std::string> geoIds;
  // A city without a geo id would add "" here and so fail the comparison below, which checks the
  // order as well as the ids.
  for (const auto& c : cities) geoIds.push_back(c->geo_id.value_or(""));
  EXPECT_EQ(geoIds, (std::vector<std::string>{"310100", "330100"})) << "the text without a geo id is left out";
}

TEST_F(Home, PostPositionReportAndGoodsPages) {
  std::shared_ptr<VZImageTextItem> post;
  run([&](VZHomeService& s, auto done, auto fail) {
    s.getHomeImageText(
        {{"post_id", 1}}, [&, done](const std::string&, auto p) { post = p, done(); }, fail);
  });
  ASSERT_TRUE(post);
  EXPECT_EQ(post->imageTextId, 1);
  ASSERT_TRUE(post->user_info);
  EXPECT_TRUE(post->user_info->user_id);

  // The success block takes whatever arguments it is given and drops them, because the report is
  // judged by the count of successes alone.
  auto report = run([](VZHomeService& s, auto done, auto fail) {
    s.getLocationRecommend(
        {{"user_latitude", "31.230000"}, {"user_longitude", "121.473700"}}, [done](auto&&...) { done(); }, fail);
  });
  EXPECT_EQ(report.successes, 1) << report.response.dump();
  // The latitude is not a number and no longitude is sent, so the refusal has to come back through
  // the failure block with its code.
  auto bad = run([](VZHomeService& s, auto done, auto fail) {
    s.getLocationRecommend(
        {{"user_latitude", "north"}}, [done](auto&&...) { done(); }, fail);
  });
  EXPECT_EQ(bad.failures, 1);
  EXPECT_EQ(codeOf(bad), "9505");

  // The Home tab names "北京" whatever the city; the goods are those of the city of its geo id.
  auto goods = send("mapi/search_goods", {{"city", "北京"},
                                          {"fromid", "index"},
                                          {"order", "recommend*desc"},
                                          {"geoID", "330100"},
                                          {"page_index", 0},
                                          {"page_size", 10}});
  ASSERT_EQ(goods.successes, 1) << goods.response.dump();
  // The loop below passes without a check on an empty list, so the list must have entries first.
  ASSERT_FALSE(goods.response["content"].empty());
  for (const auto& g : goods.response["content"]) EXPECT_GE(g["store_id"].get<int64_t>(), 9) << "a shop of 杭州";

  auto atHome = send("tapi/get_common_goods_list", {{"page_index", 0}, {"page_size", 20}});
  ASSERT_EQ(atHome.successes, 1) << atHome.response.dump();
  ASSERT_FALSE(atHome.response["content"].empty());
  // This tests one bit of the number: 2 and 3 pass, 0 and 1 do not.
  for (const auto& g : atHome.response["content"]) EXPECT_NE(g["is_subscribe"].get<int64_t>() & 2, 0);
}

}  // namespace
}  // namespace devtest
