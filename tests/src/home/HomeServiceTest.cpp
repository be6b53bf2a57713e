// The home service against the loopback service: what each operation sends (or does not), how
// the banner pages count, the served cities, and how the answers become records.
#include <nlohmann/json.hpp>

#include "service/VZHomeService.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZHomeTagItem.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;
using Done = std::function<void()>;

// Wraps a test's content in the answer envelope, where the code "1" is text and not a number. The
// tests use it as the successful answer.
std::string ok(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// Runs single operations of the home service and keeps the request each one sent, so a test can
// compare path, method and form. GoogleTest builds a new fixture for each test, so page counters
// and the banner type never carry over between tests.
class HomeService : public svc::ServiceTest {
 protected:
  // The base fixture is set up first, and the service is made and initialised after it. A subclass
  // that overrides this must keep calling the base version.
  void SetUp() override {
    svc::ServiceTest::SetUp();
    home = kit::make<VZHomeService>();
    home->init();
  }

  // Runs one operation; returns whether it sent a request, and fills `last` with it.
  bool sends(const std::function<void(VZHomeService&, Done, VZBaseNetService::Failure)>& op, int* outcomes = nullptr) {
    // The count is taken before the call because a table test runs many operations against the
    // same service, and requests of earlier rows must not be taken for this one.
    const size_t before = service.requestCount();
    int done = 0;
    // Success and failure raise the same counter, so a failed answer ends the wait too, and a
    // caller cannot tell from the result which block ran.
    op(
        *home, [&] { ++done; }, [&](const std::optional<kit::Error>&, const json&) { ++done; });
    // With `outcomes` the caller expects silence, so there is no event to wait for: the condition
    // stays false and the loop runs for the whole 0.3. Without it the wait ends at the first
    // block, or after 10 at the latest.
    if (outcomes)
      lqtest::runUntil([] { return false; }, 0.3);
    else
      lqtest::runUntil([&] { return done > 0; }, 10);
    // Written only after the wait, so it holds the number of blocks that ran during it.
    if (outcomes) *outcomes = done;
    // On false, `last` still holds the request of an earlier call, so callers must check the
    // result before they read it.
    if (service.requestCount() == before) return false;
    // Takes the newest request. If an operation sent several, the earlier ones would go unseen
    // here.
    last = service.requests().back();
    return true;
  }

  // Merges form and query into one map, so a row need not say where a field travels; on a shared
  // name the query value wins. Fields common to the requests are removed, and so is "geoID" unless
  // the row passes its own and wants it compared.
  Fields formOfLast(bool keepGeo) const {
    Fields form;
    for (const auto& [key, value] : last.form) form[key] = value;
    for (const auto& [key, value] : last.query) form[key] = value;
    for (const char* common : {"api_ver", "lq_dt", "sign", "requestMethod"}) form.erase(common);
    if (!keepGeo) form.erase("geoID");
    return form;
  }

  std::shared_ptr<VZHomeService> home;
  // Filled by `sends`, and meaningful only after it returned true.
  lqtest::LoopbackService::Request last;
};

// One table row per operation. All rows share one service object, so each row has to set the state
// it depends on, as the banner rows do with the type.
TEST_F(HomeService, EachOperationSendsItsPathAndFormOrNothing) {
  // An empty list is the default answer for each path; the two registrations after the loop
  // replace it where an empty list will not do.
  for (const char* path :
       {"mapi/get_banners", "mapi/get_activity_banners", "mapi/get_hot_post_list", "mapi/get_hot_shows", "mapi/lotto",
        "mapi/get_theme_list", "mapi/get_channels_image", "mapi/get_post_info", "mapi/get_served_cities",
        "mapi/get_start_ad_img", "mapi/get_one_homepage_style", "mapi/get_location_recommend", "adj/adactive"})
    service.onJson(path, ok(json::array()));
  // One banner is needed because a recommendation answered without banners calls neither block,
  // and its row would then wait until the time limit.
  service.onJson("mapi/get_banners", ok(json::array({{{"title", "a"}}})));
  // The post operation reads a single record, so its content is an object and not a list.
  service.onJson("mapi/get_post_info", ok(json::object()));
  using Op = std::function<void(VZHomeService&, Done, VZBaseNetService::Failure)>;
  // These three adapters turn the plain "done" block into the success block an operation expects
  // and drop the answer. `d` is captured by value because the parameter is gone by the time the
  // answer arrives.
  auto banners = [](Done d) { return [d](const std::string&, const VZHomeService::BannerList&) { d(); }; };
  auto posts = [](Done d) { return [d](const std::string&, const VZHomeService::PostList&) { d(); }; };
  auto whole = [](Done d) { return [d](const std::string&, const json&) { d(); }; };
  // Builds the operation for one banner type. The inner lambda copies type and dictionary, since
  // both parameters have ended when the row runs. The type decides the page size the rows expect:
  // 0 gives 5, 1 gives 10, 2 gives 1, and 3 sends none.
  auto bannerAt = [&](int32_t type, json p) -> Op {
    return [=](VZHomeService& s, Done d, auto f) {
      s.setType(type);
      s.getHomeBanner(p, false, banners(d), f);
    };
  };
  // "other" is there to be dropped: the expected form of the first row has the channel and the
  // banner type but not this key.
  const json index = {{"channel", "index"}, {"banner_type", "banner"}, {"other", "x"}};
  struct Row {
    const char* name;
    Op op;
    const char* path;  // nullptr: nothing is sent
    // Compared for equality, so a surplus field fails a row just as a missing one does. That is
    // what the "x" keys in the dictionaries test.
    Fields form;
    // Set only where the caller's own "geoID" is part of what is checked.
    bool keepGeo = false;
  };
  const Row rows[] = {
      {"banners, type 0",
       bannerAt(0, index),
       "/mapi/get_banners",
       {{"channel", "index"}, {"banner_type", "banner"}, {"page_index", "0"}, {"page_size", "5"}}},
      {"banners, type 1",
       bannerAt(1, {{"banner_type", "slide"}}),
       "/mapi/get_banners",
       {{"banner_type", "slide"}, {"page_index", "0"}, {"page_size", "10"}}},
      {"banners, type 2",
       bannerAt(2, {{"channel", "c"}}),
       "/mapi/get_banners",
       {{"channel", "c"}, {"page_index", "0"}, {"page_size", "1"}}},
      {"banners, type 3 has no page size",
       bannerAt(3, {{"channel", "c"}}),
       "/mapi/get_banners",
       {{"channel", "c"}, {"page_index", "0"}}},
      {"banners, empty dictionary", bannerAt(0, json::object()), nullptr, {}},
      {"recommendation",
       [](VZHomeService& s, Done d, auto f) {
         // Here the caller supplies the page fields, and they go out unchanged: page 3 stays 3,
         // with no counter or type involved.
         s.getBoutiqueRecommend(
             {{"page_index", "3"}, {"page_size", "1"}, {"banner_type", "slide"}, {"x", 1}},
             [d](const std::string&, std::shared_ptr<VZBannerItem>) { d(); }, f);
       },
       "/mapi/get_banners",
       {{"page_index", "3"}, {"page_size", "1"}, {"banner_type", "slide"}}},
      {"recommendation, empty dictionary",
       [](VZHomeService& s, Done d, auto f) {
         s.getBoutiqueRecommend(
             json::object(), [d](const std::string&, std::shared_ptr<VZBannerItem>) { d(); }, f);
       },
       nullptr,
       {}},
      {"activities without a dictionary",
       [](VZHomeService& s, Done d, auto f) {
         // `json()` is null, not an empty object. This operation still sends its request for null,
         // with no fields of its own.
         s.getHomeActivity(
             json(), [d](const std::string&, const auto&) { d(); }, f);
       },
       "/mapi/get_activity_banners",
       {}},
      {"activities of a channel",
       [](VZHomeService& s, Done d, auto f) {
         s.getHomeActivity(
             {{"channel", "channel_recharge"}}, [d](const std::string&, const auto&) { d(); }, f);
       },
       "/mapi/get_activity_banners",
       {{"channel", "channel_recharge"}}},
      {"result page banners",
       [&](VZHomeService& s, Done d, auto f) {
         // Uses the same path as the activities but passes the caller's "geoID" on, hence the
         // `true` that keeps it in the comparison.
         s.getEvalutionResultBanner({{"geoID", "310100"}, {"channel", "channel_evaluation"}}, banners(d), f);
       },
       "/mapi/get_activity_banners",
       {{"geoID", "310100"}, {"channel", "channel_evaluation"}},
       true},
      {"hot posts",
       [&](VZHomeService& s, Done d, auto f) {
         s.getHomeHot({{"x", 1}}, false, posts(d), f);
       },
       "/mapi/get_hot_post_list",
       {{"page_index", "0"}, {"page_size", "12"}}},
      {"newest posts ignore the caller's theme",
       [&](VZHomeService& s, Done d, auto f) {
         // The caller asks for theme 9 and the request must still say "0", because this list is
         // not bound to a theme.
         s.getNewest({{"theme_id", 9}}, false, posts(d), f);
       },
       "/mapi/get_hot_shows",
       {{"theme_id", "0"}, {"page_index", "0"}, {"page_size", "12"}}},
      {"a theme's posts",
       [&](VZHomeService& s, Done d, auto f) {
         // Same path as the newest posts, told apart by the theme and by a page of 3 instead of
         // 12.
         s.getSpectialTag({{"theme_id", 4}}, false, posts(d), f);
       },
       "/mapi/get_hot_shows",
       {{"theme_id", "4"}, {"page_index", "0"}, {"page_size", "3"}}},
      {"a theme's posts without a theme",
       [&](VZHomeService& s, Done d, auto f) {
         // The dictionary is not empty but lacks "theme_id", and that alone must stop the request.
         s.getSpectialTag({{"x", 4}}, false, posts(d), f);
       },
       nullptr,
       {}},
      {"popular, first",
       [&](VZHomeService& s, Done d, auto f) {
         s.getHomeMeet({{"x", 1}}, true, posts(d), f);
       },
       "/mapi/lotto",
       {{"top", "1"}}},
      {"popular, later",
       [&](VZHomeService& s, Done d, auto f) {
         // Without the first-time flag the "top" field is left out altogether; it is not sent as
         // "0".
         s.getHomeMeet({{"x", 1}}, false, posts(d), f);
       },
       "/mapi/lotto",
       {}},
      {"themes",
       [](VZHomeService& s, Done d, auto f) {
         s.getHomeTag(
             {{"x", 1}}, [d](const std::string&, const auto&) { d(); }, f);
       },
       "/mapi/get_theme_list",
       {}},
      {"channels",
       [&](VZHomeService& s, Done d, auto f) {
         s.getReferBanner({{"x", 1}}, banners(d), f);
       },
       "/mapi/get_channels_image",
       {}},
      {"image-text post",
       [](VZHomeService& s, Done d, auto f) {
         // The numeric id 5 is expected as the text "5", since form fields are compared as text.
         s.getHomeImageText(
             {{"post_id", 5}, {"x", 1}}, [d](const std::string&, auto) { d(); }, f);
       },
       "/mapi/get_post_info",
       {{"post_id", "5"}}},
      {"image-text post without an id",
       [](VZHomeService& s, Done d, auto f) {
         s.getHomeImageText(
             {{"x", 1}}, [d](const std::string&, auto) { d(); }, f);
       },
       nullptr,
       {}},
      {"served cities",
       [](VZHomeService& s, Done d, auto f) {
         s.getServedCities(
             {{"x", 1}}, [d](const std::string&, const auto&) { d(); }, f);
       },
       "/mapi/get_served_cities",
       {}},
      {"start advertisement",
       [](VZHomeService& s, Done d, auto f) {
         s.getStartAdInfo(
             {{"x", 1}}, [d](const std::string&, auto) { d(); }, f);
       },
       "/mapi/get_start_ad_img",
       {}},
      {"page style",
       [&](VZHomeService& s, Done d, auto f) {
         s.getHomePageStyle({{"screen_width", 375}}, whole(d), f);
       },
       "/mapi/get_one_homepage_style",
       {{"screen_width", "375"}}},
      {"position report",
       [&](VZHomeService& s, Done d, auto f) {
         // The coordinates go in as text, so their trailing zeros must come back exactly as given.
         s.getLocationRecommend({{"user_latitude", "31.230000"}, {"user_longitude", "121.473700"}}, whole(d), f);
       },
       "/mapi/get_location_recommend",
       {{"user_latitude", "31.230000"}, {"user_longitude", "121.473700"}}},
      {"activation",
       [&](VZHomeService& s, Done d, auto f) {
         s.getAD({{"idfa", "I"}, {"x", 1}}, whole(d), f);
       },
       "/adj/adactive",
       {{"idfa", "I"}}},
      {"activation, empty dictionary",
       [&](VZHomeService& s, Done d, auto f) { s.getAD(json::object(), whole(d), f); },
       nullptr,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int outcomes = 0;
    // Passing the counter selects the fixed wait, so only rows that expect silence pay for it; the
    // others end as soon as they are answered.
    const bool sent = sends(row.op, row.path ? nullptr : &outcomes);
    if (!row.path) {
      EXPECT_FALSE(sent);
      EXPECT_EQ(outcomes, 0) << "neither block runs";
      // Nothing was sent, so `last` belongs to an earlier row and must not be compared.
      continue;
    }
    // An assertion and not an expectation: without a request the checks below would read a stale
    // `last`. It ends the whole test, not just this row.
    ASSERT_TRUE(sent);
    EXPECT_EQ(last.path, row.path);
    // The path is made a `std::string` because comparing two `const char*` would compare
    // addresses. The start advertisement is the one GET in the table.
    EXPECT_EQ(last.method, std::string(row.path) == "/mapi/get_start_ad_img" ? "GET" : "POST");
    EXPECT_EQ(formOfLast(row.keepGeo), row.form);
  }
  EXPECT_EQ(home->bannerIndex(), 0) << "the empty dictionary moved no counter";
}

// The counter moves when a page arrives, not when it is asked for. After pages 0, 1 and 2 have
// arrived, page 3 fails, so the next request asks for 3 again; the last call does not ask for more
// and starts over at 0.
TEST_F(HomeService, BannerPagesCountOnlyPagesThatArrived) {
  const auto page = ok(json::array({{{"title", "a"}}}));
  // One answer per call below, in the same order: the fourth, for page 3, is the failure.
  service.onSequence("mapi/get_banners",
                     {{200, page}, {200, page}, {200, page}, {500, "down"}, {200, page}, {200, page}});
  const json keys = {{"channel", "index"}};
  std::vector<std::string> asked;
  // False asks for the first page, true for the one after the last that arrived.
  for (bool more : {false, true, true, true, true, false}) {
    ASSERT_TRUE(sends([&](VZHomeService& s, Done d, auto f) {
      s.getHomeBanner(
          keys, more, [d](const std::string&, const auto&) { d(); }, f);
    }));
    asked.push_back(last.field("page_index"));
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"0", "1", "2", "3", "3", "0"})) << "the failed page is asked again";
  EXPECT_EQ(home->bannerIndex(), 0);
}

// `sends` is not used because the second answer runs no block, and it would wait for one until its
// time limit.
TEST_F(HomeService, RecommendationHandsOnTheFirstBannerOnly) {
  service.onSequence("mapi/get_banners",
                     {{200, ok(json::array({{{"title", "一"}}, {{"title", "二"}}}))}, {200, ok(json::array())}});
  std::vector<std::string> titles;
  int failures = 0;
  for (int i = 0; i < 2; ++i) {
    home->getBoutiqueRecommend(
        {{"banner_type", "slide"}},
        [&](const std::string&, std::shared_ptr<VZBannerItem> b) { titles.push_back(*b->title); },
        [&](auto&&...) { ++failures; });
    // The service counts requests over the whole test, so the second pass waits for 2, not 1. This
    // proves the request went out before the silence is judged.
    ASSERT_TRUE(service.waitForRequests(static_cast<size_t>(i + 1)));
    // Gives the answer time to be handled; a block that runs wrongly would do so within this wait
    // and show in the counts.
    lqtest::runUntil([] { return false; }, 0.3);
  }
  EXPECT_EQ(titles, std::vector<std::string>{"一"});
  EXPECT_EQ(failures, 0) << "an answer without banners calls neither block";
}

// Each served city arrives as "name_geoid" and is resolved against the city table, so the results
// are the table's own objects and not new ones.
TEST_F(HomeService, ServedCitiesAreTableItemsFoundByGeoIdThenByName) {
  auto table = VZCityParse::sharedInstance();
  auto nameOf = [](const std::shared_ptr<VZHotCityItem>& c) { return c && c->cityName ? *c->cityName : "?"; };
  // Seven entries: the one without a separator and the number 7 are dropped, 杭州 has an id that
  // must be looked up by name instead, 北京 has a third part that is ignored, and "_" has both parts
  // empty.
  service.onJson("mapi/get_served_cities",
                 ok({"上海_310100", "没有分隔", "杭州_999999", "火星_1", "北京_110100_多余", 7, "_"}));
  VZHomeService::CityList cities;
  // The list is stored before `d` runs, because `d` ends the wait.
  ASSERT_TRUE(sends([&](VZHomeService& s, Done d, auto f) {
    s.getServedCities(
        json(), [&, d](const std::string&, const VZHomeService::CityList& c) { cities = c, d(); }, f);
  }));
  // By geo id where the table has it, else by the name (whose lookup falls back to a city).
  VZHomeService::CityList expected = {table->getItemWithGeo_id("310100"), table->getItemWithCityName("杭州"),
                                      table->getItemWithCityName("火星"), table->getItemWithGeo_id("110100")};
  // The entry "_" leads to a lookup with an empty name. Whether that yields a city is up to the
  // table, so the expectation asks it instead of fixing a result.
  if (auto any = table->getItemWithCityName(std::string())) expected.push_back(any);
  // A missing table item would make the expectation null, and a null in the result could then
  // match it unnoticed.
  for (const auto& c : expected) ASSERT_TRUE(c);
  std::vector<std::string> names, expectedNames;
  for (const auto& c : cities) names.push_back(nameOf(c));
  for (const auto& c : expected) expectedNames.push_back(nameOf(c));
  // Compares pointers, so equal copies of the table items would fail. The comparison of names
  // after it gives a readable message when this one does.
  EXPECT_EQ(cities, expected);
  EXPECT_EQ(names, expectedNames);
}

// The mapping is all or nothing: one bad element costs the whole list, even when the others are
// good.
TEST_F(HomeService, ActivitiesAreMappedWithTheirPicturesOrNotAtAll) {
  // Numbers and texts are mixed on purpose: the id is a number but kept as text, and width and
  // height come in one of each form.
  const json activity = {{"banner_id", 12},
                         {"banner_type", "link_2"},
                         {"jump_id", 7},
                         {"title", "上门"},
                         {"detail", "x?search=上门"},
                         {"geoID", "310100"},
                         {"content", nullptr},
                         {"image_list", {{{"imageid", "a1"}, {"width", 750}, {"height", "400"}}}},
                         {"ext_info", {{"belike_num", 3}}},
                         {"source_user_info", {{"user_id", 9}, {"extinfo", {{"stoken", "t"}}}}}};
  // Three contents in turn: a list with one good record, an object, and a list whose second
  // element is the number 5.
  service.onSequence("mapi/get_activity_banners",
                     {{200, ok(json::array({activity}))}, {200, ok({{"not", "a list"}})}, {200, ok({activity, 5})}});
  std::vector<std::optional<VZHomeService::ActivityList>> answers;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(sends([&](VZHomeService& s, Done d, auto f) {
      // Only the success block records an answer, so the count of 3 checked below shows that a
      // content which cannot be mapped still ends in success, with an empty optional.
      s.getHomeActivity(
          json(), [&, d](const std::string&, const auto& list) { answers.push_back(list), d(); }, f);
    }));
  }
  ASSERT_EQ(answers.size(), 3u);
  ASSERT_TRUE(answers[0] && answers[0]->size() == 1);
  const auto& a = *answers[0]->front();
  EXPECT_EQ(a.banner_id, "12") << "a number id is kept as its text";
  EXPECT_EQ(a.jump_id, 7);
  EXPECT_EQ(a.detail, "x?search=上门");
  EXPECT_FALSE(a.content) << "null leaves the field empty";
  ASSERT_EQ(a.image_list.size(), 1u);
  EXPECT_EQ(a.image_list[0]->width, "750");
  EXPECT_EQ(a.image_list[0]->height, "400");
  EXPECT_EQ(a.ext_info->belike_num, 3);
  EXPECT_EQ(a.source_user_info->extinfo->stoken, "t");
  EXPECT_FALSE(answers[1]) << "content that is no list gives no list";
  EXPECT_FALSE(answers[2]) << "an element that is no record fails the mapping";
}

// An address is the base, then id, width and height joined by underscores. Scaling brings the
// width to 620 and cuts the height to a whole number: 750 by 400 gives 400 * 620 / 750 = 330.67,
// so 330.
TEST(HomeImageItem, AddressesAtOwnSizeAndScaledDown) {
  const std::string base = imageBaseAddress();
  auto picture = [](json fields) { return lq::modelOfClass<ImageItem>(fields); };
  struct Row {
    json fields;
    std::string byDefault, scaled;
  };
  // An empty "imageid" counts as absent and "file_id" takes its place. A width of 640 stays as it
  // is although it exceeds 620, while 750 is scaled. "meta_id" serves the scaled address only.
  const Row rows[] = {
      {{{"imageid", ""}, {"file_id", 77}, {"width", 750}, {"height", 400}}, "77_750_400", "77_620_330"},
      {{{"file_id", "77"}, {"width", "1000"}, {"height", "500"}}, "77_1000_500", "77_620_310"},
      {{{"imageid", "a"}, {"width", 640}, {"height", 300}}, "a_640_300", "a_640_300"},
      {{{"imageid", "a"}, {"width", 1240}, {"height", 930}}, "a_1240_930", "a_620_465"},
      {{{"meta_id", "m"}, {"width", 1240}, {"height", 930}}, "(null)_1240_930", "m_620_465"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fields.dump());
    auto item = picture(row.fields);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getDefaultImageURL(), base + row.byDefault);
    // The arguments 1 and 1 leave no trace in the expected addresses, which follow from the
    // picture's own size.
    EXPECT_EQ(item->getImageUrlWithImageHeight(1, 1), base + row.scaled);
  }
}

TEST(HomeConverters, PostListKeepsTheFeedKindsWithTheirShopsAndThemes) {
  auto service = kit::make<VZHomeService>();
  service->setColWidth(150);
  // Of the four entries "post" and "topic" stay; "video" and the entry without a type are left
  // out, so index 1 of the result is the post with id 4.
  const json content = {
      {{"post_type", "post"},
       {"post_id", 1},
       {"store_info", nullptr},
       {"theme_info", {{"themes", {{{"theme_id", 4}, {"theme_name", "法式"}}}}}},
       {"is_share_order", "1"}},
      {{"post_type", "video"}, {"post_id", 2}},
      {{"post_id", 3}},
      {{"post_type", "topic"}, {"post_id", 4}, {"store_info", {{"id", 8}, {"store_name", "甲漆坊"}}}},
  };
  auto posts = service->convertToPostResult(content);
  // Stops here on a wrong count, because the lines below index the result.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0]->post_id, 1);
  EXPECT_FALSE(posts[0]->store_id);
  EXPECT_FALSE(posts[0]->store_name);
  ASSERT_EQ(posts[0]->themeArray.size(), 1u);
  EXPECT_EQ(posts[0]->themeArray[0]->theme_name, "法式");
  // The flag arrives as the text "1" and must read as true.
  EXPECT_TRUE(posts[0]->is_share_order);
  EXPECT_EQ(posts[1]->store_id, 8);
  EXPECT_EQ(posts[1]->store_name, "甲漆坊");
}

TEST(HomeConverters, BannersChannelsAndThemes) {
  auto banners = VZHomeService::converToBannerArray(json::array(
      {{{"banner_type", "link_1"}, {"title", nullptr}, {"ext_info", {{"comment_num", 2}}}},
       {{"image_list", {{{"imageid", "p"}, {"width", 10}, {"height", 20}}}}, {"source_user_info", {{"user_id", 3}}}}}));
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_TRUE(banners[0]->image_list.empty());
  ASSERT_TRUE(banners[0]->source_user_info) << "the user exists without the key";
  EXPECT_FALSE(banners[0]->source_user_info->user_id);
  EXPECT_FALSE(banners[0]->title);
  // The count sits inside "ext_info" in the answer but directly on the banner record.
  EXPECT_EQ(banners[0]->comment_num, 2);
  ASSERT_EQ(banners[1]->image_list.size(), 1u);
  EXPECT_EQ(banners[1]->image_list[0]->height, 20);
  EXPECT_EQ(banners[1]->source_user_info->user_id, 3);

  auto channels = VZHomeService::converToRefer(json::array({{{"channel", "ch1"}, {"channel_title", "每日"}}}));
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0]->channel, "ch1");
  ASSERT_TRUE(channels[0]->bannerImage) << "made also without a picture";

  // Four themes go in and two come out, so `tags[0]` is theme 7 and `tags[1]` is theme 8.
  auto tags = VZHomeService::converToTagArray(json::array(
      {{{"id", 55133}, {"theme_name", "a"}},
       {{"id", "55133"}, {"theme_name", "b"}},
       {{"id", 7},
        {"theme_name", "c"},
        {"show_image_url", {{"pic1", "u1"}, {"name", "n"}, {"modulePics", {{{"imageid", "m"}}, {{"imageid", "k"}}}}}}},
       {{"id", 8}}}));
  ASSERT_EQ(tags.size(), 2u) << "the theme 55133 is left out, as a number and as a text";
  EXPECT_EQ(tags[0]->themeId, 7);
  // The values inside "show_image_url" are spread over fields of the theme itself; a picture that
  // is not in the answer leaves its field empty.
  EXPECT_EQ(tags[0]->themePic1, "u1");
  EXPECT_EQ(tags[0]->themeName2, "n");
  EXPECT_FALSE(tags[0]->themePic2);
  EXPECT_EQ(tags[0]->themeImageArray.size(), 2u);
  EXPECT_TRUE(tags[1]->themeImageArray.empty());
}

// One record carries both the fields of a banner and those of a channel, whose "image_info"
// becomes `bannerImage`. The generic mapping is used here, not the converters of the service.
TEST(HomeConverters, BannerMappingReadsBothShapes) {
  auto banner = lq::modelOfClass<VZBannerItem>({{"banner_type", "link_2"},
                                                {"ext_info", {{"belike_num", 4}, {"fans_num", nullptr}}},
                                                {"image_list", {{{"imageid", "p"}, {"width", 10}}}},
                                                {"source_user_info", {{"user_id", 6}}},
                                                {"channel", "ch1"},
                                                {"image_info", {{"imageid", "c"}}}});
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->belike_num, 4) << "counts are read inside \"ext_info\"";
  EXPECT_FALSE(banner->comment_num);
  ASSERT_EQ(banner->image_list.size(), 1u);
  EXPECT_EQ(banner->image_list[0]->imageid(), "p");
  EXPECT_EQ(banner->source_user_info->user_id, 6);
  EXPECT_EQ(banner->channel, "ch1");
  ASSERT_TRUE(banner->bannerImage);
  EXPECT_EQ(banner->bannerImage->imageid(), "c");
}

TEST(HomeConverters, ImageTextPostBlocks) {
  const json link = {{"type", "url"},   {"image_id", "g1"},    {"width", 80},  {"height", 60},
                     {"title", "甲油"}, {"url", "http://x/1"}, {"price", 19.9}};
  // Called on the spot to build a video block with empty lists; the two blocks below copy it and
  // replace only the "mediainfo".
  const json video = [](json urls, json frames) {
    return json{{"type", "video"},
                {"video_id", 31},
                {"video_info", {{"mediainfo", {{"urlList", urls}, {"keyFrames", frames}}}}}};
  }(json::array(), json::array());
  json first = video, second = video;
  // The "_sd" addresses count as playable and the "_hd" one does not, so two of the three qualify.
  // The second block has just an "_hd" address and therefore none.
  first["video_info"]["mediainfo"] = {{"urlList", {"a_sd.mp4", "a_hd.mp4", "b_sd.mp4"}}, {"keyFrames", {"f1", "f2"}}};
  second["video_info"]["mediainfo"] = {{"urlList", {"a_hd.mp4"}}, {"keyFrames", json::array()}};
  json otherLink = link;
  // The same link with its price as text, against the number 19.9 above; both must end up as text.
  otherLink["price"] = "29";
  const json post = {
      {"id", 88},
      {"image_info", {{"imageid", "cover"}, {"width", 600}, {"height", 400}}},
      {"isLiked", "1"},
      {"has_collected", 0},
      {"like_num", 5},
      {"post_content",
       {{"title", "渐变教程"},
        {"abstract", "三步"},
        {"slide",
         {{{"type", "text"}, {"description", "先涂底色"}},
          first,
          {{"type", "image"}, {"imageid", "i1"}, {"width", 10}, {"height", 20}},
          second,
          link,
          {{"type", "group"}, {"title", "同款"}, {"meta_list", {link, {{"type", "image"}}, otherLink}}},
          {{"type", "group"}, {"meta_list", {{{"type", "text"}}}}},
          {{"type", "poll"}, {"description", "不读"}}}}}},
  };
  auto item = VZHomeService::converToImageTextItem(post);
  EXPECT_EQ(item->imageTextId, 88);
  EXPECT_EQ(item->title, "渐变教程");
  EXPECT_EQ(item->abstract, "三步");
  EXPECT_TRUE(item->isLiked);
  EXPECT_FALSE(item->has_collected);
  EXPECT_EQ(item->coverImageItem->imageid(), "cover");
  ASSERT_TRUE(item->detailArray);
  const auto& blocks = *item->detailArray;
  // One block for each slide element in its order, the unknown "poll" included, so the indices
  // below match the positions in the post.
  ASSERT_EQ(blocks.size(), 8u);
  EXPECT_EQ(blocks[0]->imageTextDescription, "先涂底色");
  EXPECT_EQ(blocks[1]->videoId, 31);
  EXPECT_EQ(blocks[1]->videoItem->videoUrl, "b_sd.mp4") << "the later of two playable addresses";
  EXPECT_EQ(blocks[1]->videoItem->firstKeyFrame, "f1");
  EXPECT_EQ(blocks[2]->imageItem->imageid(), "i1");
  // A video without a playable address has an empty text, while its missing key frame is an empty
  // optional; code that reads them has to test each in its own way.
  EXPECT_EQ(blocks[3]->videoItem->videoUrl, "") << "no playable address";
  EXPECT_FALSE(blocks[3]->videoItem->firstKeyFrame);
  ASSERT_EQ(item->videoArray.size(), 2u);
  // `videoArray` shares the objects of the blocks, in slide order: a change made through one is
  // seen through the other.
  EXPECT_EQ(item->videoArray[0], blocks[1]->videoItem);
  EXPECT_EQ(item->videoArray[1], blocks[3]->videoItem);
  EXPECT_EQ(blocks[4]->urlItem->imageItem->imageid(), "g1") << "linked goods read \"image_id\"";
  EXPECT_EQ(blocks[4]->urlItem->price, "19.9");
  const auto& group = blocks[5]->groupItem;
  EXPECT_EQ(group->groupTitle, "同款");
  // Only linked goods stay in a group, so the picture between the two links is dropped and the
  // second link moves up to index 1.
  ASSERT_EQ(group->groupListArray.size(), 2u);
  EXPECT_EQ(group->groupListArray[0]->price, "19.9");
  EXPECT_EQ(group->groupListArray[1]->price, "29");
  EXPECT_TRUE(blocks[6]->groupItem->groupListArray.empty());
  EXPECT_EQ(blocks[7]->type, "poll");
  EXPECT_FALSE(blocks[7]->imageTextDescription) << "an unknown block keeps only its type";
  EXPECT_FALSE(item->themeArray);
  ASSERT_TRUE(item->user_info);
  EXPECT_FALSE(item->user_info->user_id);

  // The content may be a plain text instead of an object. Then title, abstract and blocks stay
  // empty, but the fields beside it are still read.
  auto plain = VZHomeService::converToImageTextItem(
      {{"post_content", "文字"}, {"like_num", 2}, {"theme_info", {{"themes", {{{"theme_id", 1}}}}}}});
  EXPECT_FALSE(plain->detailArray);
  EXPECT_FALSE(plain->title);
  EXPECT_FALSE(plain->abstract);
  EXPECT_TRUE(plain->videoArray.empty());
  EXPECT_EQ(plain->like_num, 2);
  ASSERT_TRUE(plain->themeArray);
  EXPECT_EQ(plain->themeArray->size(), 1u);
}

// Null is placed at each level: single fields, whole records, lists and one slide element. Fields
// become empty, while the records that hold them are still made.
TEST(HomeConverters, ImageTextPostNullsLeaveFieldsEmpty) {
  const json post = {
      {"id", nullptr},
      {"isLiked", nullptr},
      {"like_num", nullptr},
      {"image_info", nullptr},
      {"user_info", nullptr},
      {"post_content",
       {{"title", nullptr},
        {"slide",
         {nullptr,
          {{"type", "url"}, {"image_id", nullptr}, {"title", nullptr}, {"price", nullptr}},
          {{"type", "video"}, {"video_info", {{"mediainfo", {{"urlList", nullptr}, {"keyFrames", nullptr}}}}}},
          {{"type", "group"}, {"title", nullptr}, {"meta_list", nullptr}}}}}}};
  auto item = VZHomeService::converToImageTextItem(post);
  EXPECT_FALSE(item->imageTextId);
  EXPECT_FALSE(item->isLiked);
  EXPECT_FALSE(item->like_num);
  EXPECT_FALSE(item->title);
  // The cover exists even for a null "image_info", so reading through it needs no null check; only
  // its id is empty.
  ASSERT_TRUE(item->coverImageItem);
  EXPECT_FALSE(item->coverImageItem->imageid());
  ASSERT_TRUE(item->user_info);
  EXPECT_FALSE(item->user_info->user_nick());
  ASSERT_TRUE(item->detailArray);
  const auto& blocks = *item->detailArray;
  // The null element keeps its place as a block, so the later indices do not shift.
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_FALSE(blocks[0]->type) << "a null element is a block without a type";
  ASSERT_TRUE(blocks[1]->urlItem && blocks[1]->urlItem->imageItem);
  EXPECT_FALSE(blocks[1]->urlItem->imageItem->imageid());
  EXPECT_FALSE(blocks[1]->urlItem->title);
  EXPECT_FALSE(blocks[1]->urlItem->price);
  // A video whose lists are null still counts as a video and is listed, with an empty address.
  ASSERT_EQ(item->videoArray.size(), 1u);
  EXPECT_EQ(item->videoArray[0]->videoUrl, "");
  EXPECT_FALSE(item->videoArray[0]->firstKeyFrame);
  ASSERT_TRUE(blocks[3]->groupItem);
  EXPECT_FALSE(blocks[3]->groupItem->groupTitle);
  EXPECT_TRUE(blocks[3]->groupItem->groupListArray.empty());
}

}  // namespace
