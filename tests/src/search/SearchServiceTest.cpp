// The search service against the loopback service: what each operation sends, how it pages, and
// how the answers become models.
#include <nlohmann/json.hpp>

#include "search/VZSearchService.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZGoodsPromotionItem.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;

// Wraps the content in a successful answer. Code "0" is what the tests send for a refused one.
std::string ok(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// Each test gets a new service object, so its page counters, kind and rules start fresh. The tests
// set what the loopback service answers, run one operation, wait for its outcome and then read the
// form that was sent.
class SearchService : public svc::ServiceTest {
 protected:
  void SetUp() override {
    svc::ServiceTest::SetUp();
    search = kit::make<VZSearchService>();
    search->init();
  }

  // One general search; waits for its answer and returns the request's form.
  Fields searchOnce(const json& parameters, bool loadMore, bool* succeeded = nullptr) {
    svc::Outcome outcome;
    // The count is taken before the call, so that the check after it can prove that exactly one
    // request went out, however many earlier searches the test made.
    const size_t before = service.requestCount("/mapi/search");
    search->searchFromService(
        parameters, loadMore,
        VZSearchService::ResultSuccess{[&](const std::string&, const VZSearchService::SearchResult& r) {
          ++outcome.successes;
          result = r;
        }},
        onFailure(outcome));
    wait(outcome);
    if (succeeded) *succeeded = outcome.successes == 1;
    EXPECT_EQ(service.requestCount("/mapi/search"), before + 1);
    // The newest request is the one just made, because the answer was awaited before reading it.
    return formOf(service.requestsTo("mapi/search").back());
  }

  // Turns the form into a map, so the order of the fields does not matter when forms are compared.
  // If a field occurs twice, the later value stays.
  static Fields formOf(const lqtest::LoopbackService::Request& request) {
    Fields form;
    for (const auto& [key, value] : request.form) form[key] = value;
    // The common parameters every request carries are not the search's own.
    for (const char* common : {"api_ver", "lq_dt"}) form.erase(common);
    return form;
  }

  // Lets the loop run for 0.2 with nothing to wait for. It is used before checking that no request
  // was sent, so that a late one would still be noticed.
  static void idle() {
    lqtest::runUntil([] { return false; }, 0.2);
  }

  // Looks the expected id up in the city table, so the test does not depend on a fixed number. An
  // unknown city or one without an id gives an empty text.
  static std::string geoOf(const std::string& city) {
    auto item = VZCityParse::sharedInstance()->getItemWithCityName(city);
    return item && item->geo_id ? *item->geo_id : "";
  }

  std::shared_ptr<VZSearchService> search;
  // The answer of the latest successful search. A failed one leaves the earlier value in place.
  VZSearchService::SearchResult result;
};

TEST_F(SearchService, GeneralSearchPerKind) {
  struct Row {
    int32_t kind;
    json parameters;
    Fields expected;  // besides "geoID", which the service base adds
  };
  // The kinds differ in page size, 12 for posts and users, 10 for kind 3 and 50 for shops, and in
  // the pool they ask for. The key "ignored" must not be sent, because a search passes on the keys
  // it knows and no others.
  const Row rows[] = {
      {0,
       {{"search_key", "猫眼"}, {"ignored", "x"}},
       {{"search_key", "猫眼"}, {"order", "post_id"}, {"page_index", "0"}, {"page_size", "12"}, {"pool", "post"}}},
      {2,
       {{"search_key", "小美"}},
       {{"search_key", "小美"}, {"page_index", "0"}, {"page_size", "12"}, {"pool", "user"}}},
      {3,
       {{"search_key", "渐变 美甲教程 视频教程"}},
       {{"search_key", "渐变 美甲教程 视频教程"},
        {"post_type", "slide"},
        {"page_index", "0"},
        {"page_size", "10"},
        {"pool", "post"}}},
      {1,
       {{"search_key", "店"}, {"store_name", "甲"}},
       {{"search_key", "店"}, {"store_name", "甲"}, {"page_index", "0"}, {"page_size", "50"}, {"pool", "store"}}},
      // A kind the service does not know sends the path alone.
      {7, {{"search_key", "x"}}, {}},
  };
  // This test looks at what is sent, so an answer with an empty list is enough.
  service.onJson("mapi/search", ok({{"pool", "none"}, {"sqs", json::array()}}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // All rows share one service object, and loadMore is false in each of them, so every search
    // begins at page 0 again.
    search->setSearchType(row.kind);
    Fields form = searchOnce(row.parameters, false);
    // The id depends on the current city and is not part of what this table checks.
    form.erase("geoID");
    EXPECT_EQ(form, row.expected);
  }
}

// Each counter holds the last page that was answered. The posts go 0, 1, then the users 0, 1, and
// the posts go on with 2 as if nothing had come between.
TEST_F(SearchService, EachKindPagesOnItsOwnCounterAndAFailedPageIsAskedAgain) {
  service.onJson("mapi/search", ok({{"pool", "post"}, {"sqs", json::array()}}));
  const json key = {{"search_key", "a"}};
  search->setSearchType(0);
  EXPECT_EQ(searchOnce(key, false)["page_index"], "0");
  EXPECT_EQ(searchOnce(key, true)["page_index"], "1");
  search->setSearchType(2);
  // No user page has been answered yet, so even a request for more begins at page 0.
  EXPECT_EQ(searchOnce(key, true)["page_index"], "0") << "the user counter has not moved";
  EXPECT_EQ(searchOnce(key, true)["page_index"], "1");
  search->setSearchType(0);
  EXPECT_EQ(searchOnce(key, true)["page_index"], "2");
  EXPECT_EQ(search->postIndex(), 2);
  EXPECT_EQ(search->userIndex(), 1);

  service.onJson("mapi/search", R"({"code":"0","msg":"busy"})");
  bool succeeded = true;
  // Page 3 is asked for and refused, so the counter is back at 2 afterwards. The next request for
  // more asks for page 3 again, and no page is skipped.
  EXPECT_EQ(searchOnce(key, true, &succeeded)["page_index"], "3");
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(search->postIndex(), 2) << "a failed page leaves the counter";
  service.onJson("mapi/search", ok({{"pool", "post"}, {"sqs", json::array()}}));
  EXPECT_EQ(searchOnce(key, true)["page_index"], "3");
  // A new search starts at page 0, however far the earlier one had paged.
  EXPECT_EQ(searchOnce(key, false)["page_index"], "0");
}

TEST_F(SearchService, PostOrderAndUserRules) {
  service.onJson("mapi/search", ok({{"pool", "post"}, {"sqs", json::array()}}));
  // Signs in as user 500. The id must not be sent until the user switch is turned on further down.
  gdm().setUserId("500");
  // Rule 1 orders by likes and rule 2 by post id.
  search->setSearchRule(1);
  Fields form = searchOnce({{"search_key", "a"}}, false);
  EXPECT_EQ(form["order"], "like_num");
  // count() is used because reading a missing key with [] would insert it and return an empty
  // text.
  EXPECT_EQ(form.count("user_id"), 0u) << "no user id without the user switch";
  search->setSearchRule(2);
  search->setSearchUser(1);
  form = searchOnce({{"search_key", "a"}}, false);
  EXPECT_EQ(form["order"], "post_id");
  EXPECT_EQ(form["user_id"], "500");
  // The id is passed as a number and arrives as text, and it replaces the 500 of the signed-in
  // user.
  EXPECT_EQ(searchOnce({{"search_key", "a"}, {"user_id", 77}}, false)["user_id"], "77") << "the caller's id wins";
}

TEST_F(SearchService, ShopKeys) {
  service.onJson("mapi/search", ok({{"pool", "store"}, {"sqs", json::array()}}));
  search->setSearchType(1);
  // The flags are given as "0", 0, "no" and null on purpose. What counts is that the key is there,
  // not its value, so each of them is sent as "1". A caller who wants a flag off has to leave its
  // key out.
  Fields form = searchOnce({{"city", "杭州市"},
                            {"county", "西湖区"},
                            {"province", "浙江"},
                            {"subscribe_order", "0"},
                            {"recommend_order", 0},
                            {"is_coupons", "no"},
                            {"is_red", nullptr},
                            {"store_verify", "0"},
                            {"is_subscribe", "2"},
                            {"latitude", 30.25},
                            {"longitude", 120.16}},
                           false);
  // The ending 市 is cut from the city and 区 from the county, as in 西湖区 to 西湖. 浙江 carries no such
  // ending and is sent unchanged. The geoID is looked up for the shortened city name.
  EXPECT_EQ(form["city"], "杭州");
  EXPECT_EQ(form["geoID"], geoOf("杭州"));
  EXPECT_EQ(form["county"], "西湖");
  EXPECT_EQ(form["province"], "浙江");
  for (const char* flag : {"subscribe_order", "recommend_order", "is_coupons", "is_red", "store_verify"})
    EXPECT_EQ(form[flag], "1") << flag;
  // Unlike the flags above, this key keeps the value it was given.
  EXPECT_EQ(form["is_subscribe"], "2");
  EXPECT_EQ(form["latitude"], "30.25");
  EXPECT_EQ(form["longitude"], "120.16");

  form = searchOnce({{"city", "杭州市"}, {"geoID", "999"}}, false);
  EXPECT_EQ(form["geoID"], "999") << "the caller's geoID replaces the city's";
  // Nothing is carried over from the search before: keys missing from the new parameters are
  // missing from the form too.
  EXPECT_EQ(form.count("is_red"), 0u);
  EXPECT_EQ(form.count("latitude"), 0u);
}

TEST_F(SearchService, ConvertersOnSmallAnswers) {
  // The width must be set before the conversion, because the image heights are worked out while
  // the posts are read. The image of 300 by 600 shrinks to a width of 150, which makes it 300
  // high.
  search->setColWidth(150);
  // Four entries, of which the advert and the one without a type are left out. The video and the
  // slide remain, in that order.
  const json posts = json::array({
      {{"post_type", "video"},
       {"post_id", 1},
       {"user_info", {{"user_id", 9}, {"user_nick", nullptr}, {"signature", "hi"}}},
       {"theme_info", {{"themes", json::array({{{"theme_id", 3}, {"theme_name", nullptr}}})}}},
       {"image_info", {{"imageid", "abc"}, {"width", 300}, {"height", 600}}},
       {"store_info", nullptr},
       {"is_share_order", nullptr}},
      {{"post_type", "advert"}, {"post_id", 2}},
      {{"post_id", 3}},
      {{"post_type", "slide"},
       {"post_id", 4},
       {"store_info", {{"id", 12}, {"store_name", "甲店"}}},
       {"is_share_order", 1}},
  });
  auto r = search->convertToSearchResult({{"pool", "post"}, {"sqs", posts}});
  ASSERT_EQ(r.posts.size(), 2u) << "entries of other types are left out";
  const auto& video = *r.posts[0];
  EXPECT_EQ(video.post_id, 1);
  ASSERT_TRUE(video.user);
  EXPECT_EQ(video.user->user_id, 9);
  EXPECT_FALSE(video.user->user_nick().has_value()) << "a null is cleared";
  ASSERT_EQ(video.themeArray.size(), 1u);
  EXPECT_EQ(video.themeArray[0]->theme_id, 3);
  EXPECT_FALSE(video.themeArray[0]->theme_name.has_value());
  ASSERT_TRUE(video.image_info);
  EXPECT_EQ(video.image_info->imageid(), "abc");
  EXPECT_FALSE(video.store_id.has_value()) << "a null shop sets nothing";
  // A null reads as false here, and the 1 of the second post reads as true.
  EXPECT_FALSE(video.is_share_order);
  EXPECT_DOUBLE_EQ(video.imageHeight, 300) << "heights for the column width";
  // The post takes its shop id from the key "id" inside store_info.
  EXPECT_EQ(r.posts[1]->store_id, 12);
  EXPECT_EQ(r.posts[1]->store_name, "甲店");
  EXPECT_TRUE(r.posts[1]->is_share_order);

  // The follow type is sent as null and has to end up unset, not as 0, so that "not known" stays
  // apart from a real value.
  r = search->convertToSearchResult({{"pool", "user"},
                                     {"sqs", json::array({{{"user_id", 5},
                                                           {"user_nick", "小美"},
                                                           {"fans_num", 12},
                                                           {"follow_type", nullptr},
                                                           {"user_type", 2},
                                                           {"verify_status", 1}}})}});
  ASSERT_EQ(r.users.size(), 1u);
  EXPECT_EQ(r.users[0]->user_nick(), "小美");
  EXPECT_EQ(r.users[0]->fans_num, 12);
  EXPECT_FALSE(r.users[0]->follow_type.has_value());
  EXPECT_EQ(r.users[0]->verify_status, 1) << "the row's verified badge reads it";

  r = search->convertToSearchResult({{"pool", "store"},
                                     {"sqs", json::array({{{"store_id", 8},
                                                           {"store_name", "乙店"},
                                                           {"store_verify", nullptr},
                                                           {"store_logo", nullptr},
                                                           {"is_coupons", 1},
                                                           {"is_subscribe", "3"},
                                                           {"store_latitude", 31.5},
                                                           {"fans_num", 7}},
                                                          {{"id", 9}}})}});
  ASSERT_EQ(r.shops.size(), 2u);
  const auto& shop = *r.shops[0];
  EXPECT_EQ(shop.store_id, 8);
  // Here a null becomes 0, while the null logo beside it is left unset.
  EXPECT_EQ(shop.store_verify, 0) << "a null verification reads 0";
  EXPECT_FALSE(shop.store_logo.has_value());
  // The key is_coupons fills store_Iscoupons and leaves the field of its own name unset. Code that
  // reads a searched shop has to use the first of the two.
  EXPECT_EQ(shop.store_Iscoupons, 1);
  EXPECT_FALSE(shop.is_coupons.has_value());
  // The answer gives the number as the text "3", and it is still read as 3.
  EXPECT_EQ(shop.store_Issubscribe, 3);
  EXPECT_EQ(shop.store_latitude, 31.5);
  EXPECT_FALSE(shop.fans_num.has_value()) << "keys outside the list are not read";
  EXPECT_EQ(r.shops[1]->store_id, 9) << "the shop picker's answers name the id \"id\"";

  // A pool the service does not know, a bare text and a null must each give three empty lists. The
  // first case carries real posts, which shows that the pool decides and not the entries.
  for (const json& content : {json{{"pool", "album"}, {"sqs", posts}}, json("x"), json()}) {
    r = search->convertToSearchResult(content);
    EXPECT_TRUE(r.posts.empty() && r.users.empty() && r.shops.empty()) << content.dump();
  }
}

TEST_F(SearchService, GoodsSearchReadsAListOrTheShopListWithDistances) {
  auto location = kit::make<kit::Location>();
  // The user stands exactly where the first goods' shop is, so the expected distance is 0.
  location->initWithLatitude(31.2304, 121.4737);
  VZLocationModel::shareIntance()->setUserLocation(location);
  // Two of the three entries become goods. The plain text is skipped and does not spoil the rest
  // of the list.
  const json goods = json::array({
      {{"id", 1}, {"store_latitude", 31.2304}, {"store_longitude", 121.4737}},
      {{"id", 2}, {"store_latitude", 31.2304}},
      "not a goods",
  });
  // The at-home switch changes both the path and the shape of the answer: a bare list for the
  // normal search, a list under "store_list" for the other. Both have to give the same goods.
  struct Row {
    bool toHome;
    json content;
    const char* path;
  };
  const Row rows[] = {{false, goods, "mapi/search_goods"},
                      {true, json{{"store_list", goods}}, "mapi/search_home_goods"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    service.onJson(row.path, ok(row.content));
    search->setIsToHome(row.toHome);
    VZSearchService::GoodsList list;
    svc::Outcome outcome;
    search->getSearchStyle(
        {{"city", "上海"}, {"sort", 2}}, false,
        [&](const std::string&, const VZSearchService::GoodsList& g) {
          ++outcome.successes;
          list = g;
        },
        onFailure(outcome));
    wait(outcome);
    const Fields form = formOf(service.requestsTo(row.path).back());
    EXPECT_EQ(form.at("city"), "上海");
    EXPECT_EQ(form.at("sort"), "2");
    // Also 0 on the second turn, since neither search asks for more.
    EXPECT_EQ(form.at("page_index"), "0");
    EXPECT_EQ(form.at("page_size"), "10");
    ASSERT_EQ(list.size(), 2u);
    // The number is padded to three places. The second goods has no longitude, so no distance can
    // be worked out, and it gets a plain "0" without a unit.
    EXPECT_EQ(list[0]->distance, "  0m");
    EXPECT_EQ(list[1]->distance, "0") << "no longitude";
  }
}

TEST_F(SearchService, EmptyParametersSendNothingButTheAtHomeListIsSent) {
  int calls = 0;
  // Takes any arguments, so one counter can serve as success and failure callback for operations
  // with different signatures.
  auto count = [&](auto&&...) { ++calls; };
  // With empty parameters the operation ends without a request and calls neither callback. A
  // caller must not wait for an answer in that case.
  search->searchFromService(json::object(), false, VZSearchService::PostsSuccess(count), count);
  search->getSearchStyle(json::object(), false, count, count);
  // The version is missing here, and need_old alone is not enough for the check to be sent.
  search->checkTagVersion({{"need_old", "0"}}, count, count);
  // Gives a request or a late callback the time to show up before the counts are compared with
  // zero.
  idle();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(service.requestCount(), 0u);

  service.onJson("tapi/get_common_goods_list", ok(json::array({{{"id", 3}}})));
  svc::Outcome outcome;
  // Adds the length of the list, not 1 for the call, so the 1 expected below also proves that the
  // one goods was read.
  search->getCommonGoodsList(
      json::object(), false,
      [&](const std::string&, const VZSearchService::GoodsList& g) { outcome.successes += int(g.size()); },
      onFailure(outcome));
  wait(outcome);
  EXPECT_EQ(outcome.successes, 1);
  const Fields form = formOf(service.requestsTo("tapi/get_common_goods_list").back());
  EXPECT_EQ(form.at("page_size"), "20");
  EXPECT_EQ(form.at("page_index"), "0");
}

TEST_F(SearchService, AFailedNextPageOfTheAtHomeListIsAskedAgain) {
  // The answers are used up in order: the first page succeeds, the next one is refused, and the
  // third request succeeds.
  service.onSequence("tapi/get_common_goods_list",
                     {{200, ok(json::array())}, {200, R"({"code":"0","msg":"busy"})"}, {200, ok(json::array())}});
  for (bool loadMore : {false, true, true}) {
    svc::Outcome outcome;
    search->getCommonGoodsList(
        {{"city", "上海"}}, loadMore, [&](auto&&...) { ++outcome.successes; }, onFailure(outcome));
    // Each request has to be answered before the next one starts, because the page number depends
    // on how the last one ended.
    wait(outcome);
  }
  const auto sent = service.requestsTo("tapi/get_common_goods_list");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].field("page_index"), "1");
  // The second request failed, so the third asks for page 1 again and not for page 2.
  EXPECT_EQ(sent[2].field("page_index"), "1");
  EXPECT_EQ(search->commonGoodsListIndex(), 1);
}

TEST_F(SearchService, HotWordsPerKind) {
  struct Row {
    int32_t kind;
    const char* path;  // nullptr: no list for the kind
  };
  // Kinds 3 and 5 have no list. For them the failure has to be reported and no request may be
  // sent.
  const Row rows[] = {{0, "/mapi/hot_search_tags"},
                      {1, "/mapi/hot_search_tags_store"},
                      {2, "/mapi/hot_search_tags_user"},
                      {4, "/mapi/hot_search_tags_goods"},
                      {3, nullptr},
                      {5, nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    search->setSearchType(row.kind);
    const size_t before = service.requestCount();
    svc::Outcome outcome;
    // The table holds the path with its leading slash, as the request records it, while the answer
    // is registered without one.
    if (row.path) service.onJson(std::string(row.path).substr(1), ok(json::array({"猫眼"})));
    search->getHotSearchResult({{"city", "上海"}}, onSuccess(outcome), onFailure(outcome));
    if (!row.path) {
      // Checked before anything is waited for, so the failure callback must have run inside the
      // call itself.
      EXPECT_EQ(outcome.failures, 1) << "told at once";
      idle();
      EXPECT_EQ(service.requestCount(), before);
      continue;
    }
    wait(outcome);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(service.requests().back().path, row.path);
    EXPECT_FALSE(service.requests().back().hasField("city")) << "the dictionary is not read";
  }

  // The answer is registered under the architect prefix, so the call succeeds just when it goes to
  // that base.
  service.onJson("architect/mapi/hot_search_tags_store_tohome", ok(json::array({"上门"})));
  svc::Outcome home;
  search->getStoreToHomeSearchHotKey({}, onSuccess(home), onFailure(home));
  wait(home);
  EXPECT_EQ(home.successes, 1) << "on the architect base";

  service.onJson("mapi/hot_search_tags_store", ok(json::array()));
  svc::Outcome store;
  // Called directly, the shop list does pass on the city and the geoID, but no other key. Through
  // getHotSearchResult above, the same city was not sent.
  search->getHotSearchTagsStore({{"city", "上海"}, {"geoID", "12"}, {"other", 1}}, onSuccess(store), onFailure(store));
  wait(store);
  const Fields form = formOf(service.requests().back());
  EXPECT_EQ(form.at("city"), "上海");
  EXPECT_EQ(form.at("geoID"), "12");
  EXPECT_EQ(form.count("other"), 0u);
}

TEST_F(SearchService, HotWordsOfAnAnswer) {
  // The number and the null are dropped, and the words around them keep their order.
  EXPECT_EQ(VZSearchService::hotWordsOf({{"content", {"a", 3, nullptr, "b"}}}), (std::vector<std::string>{"a", "b"}));
  // A text or an object as content, an answer that is a bare text, and a null all give no words
  // and must not throw.
  for (const json& answer : {json{{"content", "a"}}, json{{"content", {{"a", 1}}}}, json("x"), json()})
    EXPECT_TRUE(VZSearchService::hotWordsOf(answer).empty()) << answer.dump();
}

TEST_F(SearchService, PromotionsBusinessAreasAndTagCheck) {
  // The number 5 among the entries is no promotion and is skipped, so one item is expected.
  service.onJson("mapi/get_goods_promotion_list",
                 ok(json::array({{{"flg_name", "is_new"}, {"show_name", "新品"}}, 5})));
  svc::Outcome outcome;
  VZSearchService::PromotionList promotions;
  search->getGoodsPromotionList(
      {{"city", "上海"}, {"page", 2}},
      [&](const std::string&, const VZSearchService::PromotionList& p) {
        ++outcome.successes;
        promotions = p;
      },
      onFailure(outcome));
  wait(outcome);
  ASSERT_EQ(promotions.size(), 1u);
  EXPECT_EQ(promotions[0]->flg_name, "is_new");
  EXPECT_EQ(promotions[0]->show_name, "新品");
  EXPECT_FALSE(service.requests().back().hasField("page")) << "only the city and geoID";

  service.onJson("mapi/get_business_area_list", ok(json::array({"徐汇"})));
  svc::Outcome areas;
  search->getBusinessAreaList({{"city", "上海"}}, onSuccess(areas), onFailure(areas));
  wait(areas);
  // The callback receives the content itself, without the code and message around it.
  EXPECT_EQ(areas.response, json::array({"徐汇"})) << "the content";
  EXPECT_EQ(service.requests().back().field("city"), "上海");

  service.onJson("mapi/check_tag_update", ok({{"version", "3"}}));
  svc::Outcome check;
  // The version is passed on as the text it was given, "-1" included. With a version present the
  // check is sent, whereas need_old alone sends nothing.
  search->checkTagVersion({{"version", "-1"}, {"need_old", "0"}, {"x", 1}}, onSuccess(check), onFailure(check));
  wait(check);
  const Fields form = formOf(service.requests().back());
  EXPECT_EQ(form.at("version"), "-1");
  EXPECT_EQ(form.at("need_old"), "0");
  EXPECT_EQ(form.count("x"), 0u);
}

}  // namespace
