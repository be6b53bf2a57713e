/*
 * Runs VZShopService against a loopback server and checks the path and form that arrive there and
 * what the caller's blocks receive. op() turns an operation's name into a callable that reduces
 * its result to a short text, and run() starts it, waits for a block and reads the request back
 * from the server, so one table can cover operations with different result types. The fixture
 * registers canned answers before making the service, and a test that needs another answer
 * registers that path again before its call. Page counters and the evaluation type live in the
 * shops object, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZShopService.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;
using Service = VZShopService;
// An operation with its result reduced to a short description of what the success block got.
using Done = std::function<void(const std::string& result)>;
using Op = std::function<void(Service&, const json&, Done, VZBaseNetService::Failure)>;

// Form fields left out of the comparisons, so that an expected form lists just what the operation
// itself is responsible for. Since geoID is among them, a test about the city code has to read the
// raw request instead.
const char* kCommon[] = {"geoID", "api_ver", "lq_dt"};

// Copies the form into a sorted map, so a comparison does not depend on the order in which the
// fields were sent. Erasing a key that is absent does nothing, and a form with no other fields
// comes out empty, which is what the ranking cases expect as {}.
Fields ownFields(const lqtest::LoopbackService::Request& request) {
  Fields out(request.form.begin(), request.form.end());
  for (const char* key : kCommon) out.erase(key);
  return out;
}

// A template because the operations hand over lists of different record types; all it needs is
// size(). Two rows become "2" and an empty list "0".
template <class List>
std::string count(const List& list) {
  return std::to_string(list.size());
}

// Each operation of the service, by name, with the flag where it pages.
Op op(const std::string& name, bool more = false) {
  using F = VZBaseNetService::Failure;
  // The adapters wrap a Done in the success block an operation expects. This one keeps the JSON it
  // is given; dump() writes object keys in alphabetical order, so an answer sent as code, msg,
  // content is expected back as code, content, msg.
  auto whole = [](Done ok) { return [ok](const std::string&, const json& r) { ok(r.dump()); }; };
  // The generic second parameter lets the same lambda accept each list type, so no adapter per
  // record class is needed.
  auto list = [](Done ok) { return [ok](const std::string&, const auto& l) { ok(count(l)); }; };
  // A null record is still a success and becomes "none", which lets a test tell "answered without
  // a record" from a failure.
  auto one = [](Done ok) { return [ok](const std::string&, const auto& p) { ok(p ? "record" : "none"); }; };
  // Built on the first call and kept for the rest of the run, so the entries copy the adapters
  // instead of referring to locals of that call. The paging flag comes in as an argument for the
  // same reason: capturing more here would freeze the first caller's value. Entries for operations
  // that do not page leave that bool unnamed, so op(name, true) and op(name) act alike for them.
  static const std::map<std::string, std::function<void(Service&, const json&, bool, Done, F)>> ops = {
      {"getSearchShop", [=](Service& s, const json& p, bool m, Done ok, F f) { s.getSearchShop(p, m, list(ok), f); }},
      {"getRecommendShop",
       [=](Service& s, const json& p, bool m, Done ok, F f) { s.getRecommendShop(p, m, list(ok), f); }},
      {"getShopRankList", [=](Service& s, const json& p, bool, Done ok, F f) { s.getShopRankList(p, list(ok), f); }},
      {"getShopRankCity", [=](Service& s, const json& p, bool, Done ok, F f) { s.getShopRankCity(p, list(ok), f); }},
      {"getShopRankTime", [=](Service& s, const json& p, bool, Done ok, F f) { s.getShopRankTime(p, whole(ok), f); }},
      {"getShopRegister", [=](Service& s, const json& p, bool, Done ok, F f) { s.getShopRegister(p, whole(ok), f); }},
      {"getShopInformation",
       [=](Service& s, const json& p, bool, Done ok, F f) { s.getShopInformation(p, one(ok), f); }},
      {"getShopList", [=](Service& s, const json& p, bool m, Done ok, F f) { s.getShopList(p, m, list(ok), f); }},
      {"storeClaim", [=](Service& s, const json& p, bool, Done ok, F f) { s.storeClaim(p, whole(ok), f); }},
      {"getStoreAllGoods",
       [=](Service& s, const json& p, bool m, Done ok, F f) { s.getStoreAllGoods(p, m, list(ok), f); }},
      {"checkStoreRedPackets",
       [=](Service& s, const json& p, bool, Done ok, F f) { s.checkStoreRedPackets(p, whole(ok), f); }},
      {"getStoreSpecialGoods",
       [=](Service& s, const json& p, bool, Done ok, F f) { s.getStoreSpecialGoods(p, one(ok), f); }},
      {"getGoodsSnapshot",
       [=](Service& s, const json& p, bool, Done ok, F f) {
         // The snapshot is a variant, and the result names the alternative it holds. With the same
         // answer from the server, the type given by the caller decides: "voucher" leads to
         // VZCouponsItem, no type to VZSubscribeListItem.
         s.getGoodsSnapshot(
             p,
             [ok](const std::string&, const Service::Snapshot& snap) {
               ok(std::holds_alternative<std::shared_ptr<VZCouponsItem>>(snap) ? "VZCouponsItem"
                                                                               : "VZSubscribeListItem");
             },
             f);
       }},
      {"getStoreNailList",
       [=](Service& s, const json& p, bool m, Done ok, F f) { s.getStoreNailList(p, m, list(ok), f); }},
      {"getStoreManicurists",
       [=](Service& s, const json& p, bool m, Done ok, F f) { s.getStoreManicurists(p, m, list(ok), f); }},
      {"getPlatforeCouponsStore",
       [=](Service& s, const json& p, bool m, Done ok, F f) { s.getPlatforeCouponsStore(p, m, list(ok), f); }},
      {"getCouponsDetail", [=](Service& s, const json& p, bool, Done ok, F f) { s.getCouponsDetail(p, one(ok), f); }},
      {"createEvaluation", [=](Service& s, const json& p, bool, Done ok, F f) { s.createEvaluation(p, whole(ok), f); }},
      {"getEvatulation", [=](Service& s, const json& p, bool m, Done ok, F f) { s.getEvatulation(p, m, list(ok), f); }},
      {"getEvaluationInfo", [=](Service& s, const json& p, bool, Done ok, F f) { s.getEvaluationInfo(p, one(ok), f); }},
      {"getOneGoodsEvaluation",
       [=](Service& s, const json& p, bool, Done ok, F f) { s.getOneGoodsEvaluation(p, one(ok), f); }},
      {"getTimePlanWeek", [=](Service& s, const json& p, bool, Done ok, F f) { s.getTimePlanWeek(p, whole(ok), f); }},
      {"getGoodsDetailMoreGoods",
       [=](Service& s, const json& p, bool, Done ok, F f) { s.getGoodsDetailMoreGoods(p, list(ok), f); }},
      {"searchStoreListToHome",
       [=](Service& s, const json& p, bool m, Done ok, F f) { s.searchStoreListToHome(p, m, list(ok), f); }},
  };
  // at() throws std::out_of_range for a name that is not in the table, so a misspelt name ends the
  // test instead of passing quietly. The returned Op owns a copy of the entry together with the
  // flag, so it can sit in a case table and be called later.
  auto found = ops.at(name);
  return [found, more](Service& s, const json& p, Done ok, F f) { found(s, p, more, std::move(ok), std::move(f)); };
}

class ShopServiceRequests : public svc::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // One answer serves all these paths: a success code with two rows. List operations therefore
    // report "2", and operations that hand over the whole reply give its dump. For a path
    // registered again later, the newer answer is the one served, which is how tests switch to
    // failures or other contents midway.
    for (const char* path : {"mapi/get_store_distance",
                             "mapi/local_shop",
                             "mapi/get_post_rank_top",
                             "mapi/get_store_rank_top",
                             "mapi/get_list_show_time",
                             "mapi/apply_store",
                             "mapi/get_one_store",
                             "mapi/get_store_show",
                             "mapi/create_store_audit",
                             "mapi/get_store_goods",
                             "mapi/check_store_red_packets_status",
                             "mapi/get_goods_info",
                             "mapi/get_goods_snapshot",
                             "mapi/get_store_manicurists",
                             "mapi/get_platform_coupons_store",
                             "mapi/get_coupons_info",
                             "mapi/create_new_evaluation",
                             "mapi/get_evaluations_of_a_store",
                             "mapi/get_evaluations_of_a_goods",
                             "mapi/get_evaluations_of_a_coupons",
                             "mapi/get_evaluation_info_of_a_store",
                             "mapi/get_evaluation_info_of_a_goods",
                             "mapi/get_evaluation_info_of_a_coupons",
                             "mapi/get_one_goods_evaluation",
                             "mapi/timeplan/week",
                             "mapi/search_home_store"})
      service.onJson(path, R"({"code":"1","msg":"","content":[{"id":1},{"id":2}]})");
    // Made anew for each test, so the page counters start at 0 and nothing that another test did
    // to them carries over.
    shops = kit::make<VZShopService>();
    shops->init();
  }

  // What one operation led to: the request as the server saw it and what came back through the
  // blocks. If no request arrived, path stays empty and cannot match an expected one.
  struct Sent {
    std::string path;
    Fields fields;
    std::string result;
    // Counted instead of flagged, so a success block that runs twice before run() returns shows as
    // 2 and not as a plain yes.
    int successes = 0, failures = 0;
  };
  // Runs an operation and waits for its block; the request the service received.
  Sent run(const Op& operation, const json& parameters) {
    // Taken before the call so that requests from earlier runs in the same test do not disturb the
    // check: with 3 recorded before, exactly 4 must be there afterwards. An operation that sends
    // nothing, or sends twice, fails here.
    const size_t before = service.requestCount();
    Sent sent;
    bool done = false;
    // Either block ends the wait, so a failed request returns at once with failures at 1 instead
    // of using up the time limit.
    operation(
        *shops, parameters,
        [&](const std::string& result) {
          ++sent.successes;
          sent.result = result;
          done = true;
        },
        [&](const std::optional<kit::Error>&, const json&) {
          ++sent.failures;
          done = true;
        });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    auto all = service.requests();
    EXPECT_EQ(all.size(), before + 1);
    // Without a new request, back() would be the request of an earlier run, or would not exist at
    // all, and its path and form could match by accident.
    if (all.size() > before) {
      sent.path = all.back().path;
      sent.fields = ownFields(all.back());
    }
    return sent;
  }

  std::shared_ptr<VZShopService> shops;
};

TEST_F(ShopServiceRequests, EachOperationSendsItsPathAndForm) {
  // The shop application case depends on this user: the caller passes create_user_id 9, yet 77 is
  // expected in both create_user_id and update_user_id.
  gdm().setUserId(std::string("77"));
  gdm().setUserSession(std::string("s1"));
  struct Case {
    const char* name;
    Op operation;
    json parameters;
    // The path as received, with its leading slash; onJson and requestsTo are given the same path
    // without it.
    const char* path;
    Fields fields;
    std::string result;
  };
  // Parameters and expected form differ wherever an operation filters or converts. Keys such as
  // other and x must vanish, while searchStoreListToHome has to pass search_content through. The
  // number 3 arrives as "3", is_coupons "0" as "1", and the longitude "abc" as "0". Paged
  // operations add page_index and page_size themselves, with a size that depends on the operation:
  // getStoreNailList and getStoreManicurists share a path but ask for 10 and 4. The expected sort
  // is likewise fixed by the operation and replaces the caller's.
  const std::vector<Case> cases = {
      {"flags are on whatever their value, longitude only with latitude",
       op("getSearchShop"),
       {{"is_coupons", "0"}, {"recommend_order", 0}, {"latitude", "30.1"}, {"store_type", 0}, {"other", 1}},
       "/mapi/get_store_distance",
       {{"is_coupons", "1"},
        {"recommend_order", "1"},
        {"latitude", "30.1"},
        {"store_type", "0"},
        {"page_index", "0"},
        {"page_size", "12"}},
       "2"},
      {"longitude without latitude is not sent",
       op("getSearchShop"),
       {{"longitude", "120.1"}, {"store_name", "甲"}},
       "/mapi/get_store_distance",
       {{"store_name", "甲"}, {"page_index", "0"}, {"page_size", "12"}},
       "2"},
      {"recommended shops: a province loses its suffix",
       op("getRecommendShop"),
       {{"city", "浙江省"}, {"other", 1}},
       "/mapi/local_shop",
       {{"city", "-浙江"}, {"page_index", "0"}, {"page_size", "12"}},
       "2"},
      {"recommended shops: a name without suffix",
       op("getRecommendShop"),
       {{"city", "北京"}},
       "/mapi/local_shop",
       {{"city", "-北京"}, {"page_index", "0"}, {"page_size", "12"}},
       "2"},
      {"post ranking reads no parameter", op("getShopRankList"), {{"store_id", 1}}, "/mapi/get_post_rank_top", {}, "2"},
      {"shop ranking reads no parameter",
       op("getShopRankCity"),
       {{"store_id", 1}},
       "/mapi/get_store_rank_top",
       {},
       "2"},
      {"show time with an empty dictionary",
       op("getShopRankTime"),
       json::object(),
       "/mapi/get_list_show_time",
       {},
       R"({"code":"1","content":[{"id":1},{"id":2}],"msg":""})"},
      {"shop application: coordinates as numbers, the session's user twice",
       op("getShopRegister"),
       {{"name", "甲店"}, {"latitude", "30.25"}, {"longitude", "abc"}, {"create_user_id", "9"}},
       "/mapi/apply_store",
       {{"name", "甲店"},
        {"latitude", "30.25"},
        {"longitude", "0"},
        {"create_user_id", "77"},
        {"update_user_id", "77"}},
       R"({"code":"1","content":[{"id":1},{"id":2}],"msg":""})"},
      {"one shop",
       op("getShopInformation"),
       {{"store_id", 3}, {"x", 1}},
       "/mapi/get_one_store",
       {{"store_id", "3"}},
       "record"},
      {"a shop's posts",
       op("getShopList"),
       {{"store_id", 3}},
       "/mapi/get_store_show",
       {{"store_id", "3"}, {"page_index", "0"}, {"page_size", "12"}},
       "2"},
      {"claim",
       op("storeClaim"),
       {{"store_id", 3}, {"owner_email", "a@b.c"}},
       "/mapi/create_store_audit",
       {{"store_id", "3"}, {"owner_email", "a@b.c"}},
       R"({"code":"1","content":[{"id":1},{"id":2}],"msg":""})"},
      {"a shop's goods, newest first, 20 a page",
       op("getStoreAllGoods"),
       {{"store_id", 3}, {"sort", "x"}},
       "/mapi/get_store_goods",
       {{"store_id", "3"}, {"sort", "create_time*desc"}, {"page_index", "0"}, {"page_size", "20"}},
       "2"},
      {"red packets",
       op("checkStoreRedPackets"),
       {{"store_id", 3}},
       "/mapi/check_store_red_packets_status",
       {{"store_id", "3"}},
       R"({"code":"1","content":[{"id":1},{"id":2}],"msg":""})"},
      {"one goods",
       op("getStoreSpecialGoods"),
       {{"goods_id", 5}, {"store_id", 3}},
       "/mapi/get_goods_info",
       {{"goods_id", "5"}, {"store_id", "3"}},
       "none"},
      {"a voucher's snapshot never sends the type",
       op("getGoodsSnapshot"),
       {{"order_id", "A1"}, {"type", "voucher"}},
       "/mapi/get_goods_snapshot",
       {{"order_id", "A1"}},
       "VZCouponsItem"},
      {"a goods snapshot",
       op("getGoodsSnapshot"),
       {{"order_id", "A1"}},
       "/mapi/get_goods_snapshot",
       {{"order_id", "A1"}},
       "VZSubscribeListItem"},
      {"technicians as users, 10 a page",
       op("getStoreNailList"),
       {{"store_id", 3}},
       "/mapi/get_store_manicurists",
       {{"store_id", "3"}, {"page_index", "0"}, {"page_size", "10"}},
       "2"},
      {"technicians by name, 4 a page",
       op("getStoreManicurists"),
       {{"store_id", 3}},
       "/mapi/get_store_manicurists",
       {{"store_id", "3"}, {"page_index", "0"}, {"page_size", "4"}},
       "2"},
      {"the shops of a platform deal",
       op("getPlatforeCouponsStore"),
       {{"coupons_id", 2}, {"user_latitude", 30}, {"user_longitude", 120}},
       "/mapi/get_platform_coupons_store",
       {{"coupons_id", "2"},
        {"user_latitude", "30"},
        {"user_longitude", "120"},
        {"page_index", "0"},
        {"page_size", "10"}},
       "2"},
      {"a deal",
       op("getCouponsDetail"),
       {{"coupons_id", 2}},
       "/mapi/get_coupons_info",
       {{"coupons_id", "2"}},
       "record"},
      {"an evaluation with an empty dictionary is still sent",
       op("createEvaluation"),
       json::object(),
       "/mapi/create_new_evaluation",
       {},
       R"({"code":"1","content":[{"id":1},{"id":2}],"msg":""})"},
      {"booked times hand over the content",
       op("getTimePlanWeek"),
       {{"store_id", 3}},
       "/mapi/timeplan/week",
       {{"store_id", "3"}},
       R"([{"id":1},{"id":2}])"},
      {"best sellers whatever sort the caller gives",
       op("getGoodsDetailMoreGoods"),
       {{"store_id", 3}, {"page_size", 6}, {"sort", "create_time*desc"}},
       "/mapi/get_store_goods",
       {{"store_id", "3"}, {"page_size", "6"}, {"sort", "sales_num*desc"}},
       "2"},
      {"at-home shops keep unknown keys",
       op("searchStoreListToHome"),
       {{"service_day", "2026-12-18"}, {"service_time", 20}, {"search_content", "甲"}},
       "/mapi/search_home_store",
       {{"service_day", "2026-12-18"},
        {"service_time", "20"},
        {"search_content", "甲"},
        {"page_index", "0"},
        {"page_size", "12"}},
       "2"},
  };
  // All cases run on one shops object. None of them sets the paging flag, so a paged request
  // starts at page 0 whatever ran before it; the two getSearchShop cases in a row both expect 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = run(c.operation, c.parameters);
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.fields, c.fields);
    EXPECT_EQ(sent.successes, 1);
    EXPECT_EQ(sent.result, c.result);
  }
}

TEST_F(ShopServiceRequests, TheShopApplicationLeavesTheUserOutWhenNobodyIsSignedIn) {
  gdm().loginOut();
  // The latitude is given as a number here and as a string in the table, and both arrive as
  // "30.25". The longitude is missing and must stay out of the form, unlike an unreadable one,
  // which is sent as "0".
  Sent sent = run(op("getShopRegister"), {{"name", "甲店"}, {"latitude", 30.25}});
  EXPECT_EQ(sent.fields, (Fields{{"name", "甲店"}, {"latitude", "30.25"}}));
}

TEST_F(ShopServiceRequests, CityIsSentWithoutSuffixAndWithTheCodeTheCityTableKnows) {
  // The expected code is taken from the city table itself, so the test does not repeat its value.
  // The assertion below protects the later dereferences of geo_id.
  auto hangzhou = VZCityParse::sharedInstance()->getItemWithCityName(std::string("杭州"));
  ASSERT_TRUE(hangzhou && hangzhou->geo_id) << "the city table knows 杭州";
  for (const char* name : {"getSearchShop", "searchStoreListToHome"}) {
    SCOPED_TRACE(name);
    // Returns the raw request, because the fields kept by run() no longer contain geoID. Clearing
    // first leaves a single request in the record, so back() is the one just sent.
    auto all = [&](const json& p) {
      service.clearRequests();
      run(op(name), p);
      return service.requests().back();
    };
    auto known = all({{"city", "杭州市"}});
    EXPECT_EQ(known.field("city"), "杭州");
    EXPECT_EQ(known.field("geoID"), *hangzhou->geo_id);
    // A city the table does not know sends no code of its own: the base adds the selected city's,
    // or nothing.
    gdm().setUser_selected_city(std::nullopt);
    // The selected city is cleared first, since a selection of 杭州 would make the base add the very
    // code that must not appear here. The suffix is removed for an unknown city as well: 无名市 is
    // sent as 无名.
    auto unknown = all({{"city", "无名市"}});
    EXPECT_EQ(unknown.field("city"), "无名");
    EXPECT_NE(unknown.field("geoID"), *hangzhou->geo_id);
  }
}

TEST_F(ShopServiceRequests, PagesCountOnlyWhenTheyArrive) {
  // The shop list: 0, 1, 2, each of 12.
  std::vector<std::string> pages;
  // The first call starts the list and the next two each ask for the page after the last one that
  // arrived. The counter therefore ends on the index of the last page received, 2, and not on the
  // next one to ask for.
  for (bool more : {false, true, true})
    pages.push_back(run(op("getSearchShop", more), {{"city", "上海"}}).fields["page_index"]);
  EXPECT_EQ(pages, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(shops->searchIndex(), 2);

  // A failed next page is asked for again with the same index; a failed first page keeps the
  // counter too.
  auto posts = [&](bool more) { return run(op("getShopList", more), {{"store_id", 3}}); };
  // Gives the failure a starting point: after this page the counter is 0, so a next page has to
  // ask for 1.
  EXPECT_EQ(posts(false).fields["page_index"], "0");
  // A code of "0" makes the reply a failure although the request itself went through. Page 1 is
  // asked for, but the counter stays at 0, so the retry below asks for 1 again and no page is
  // skipped.
  service.onJson("mapi/get_store_show", R"({"code":"0","msg":"忙"})");
  Sent failed = posts(true);
  EXPECT_EQ(failed.failures, 1);
  EXPECT_EQ(failed.fields["page_index"], "1");
  EXPECT_EQ(shops->shopListPage(), 0);
  // An empty page still counts as arrived: the counter moves from 0 to 1 even though no rows came.
  service.onJson("mapi/get_store_show", R"({"code":"1","content":[]})");
  EXPECT_EQ(posts(true).fields["page_index"], "1");
  EXPECT_EQ(shops->shopListPage(), 1);

  // Evaluations page by 10 on their own counter.
  shops->setEvalutionType(0);
  // Type 0 makes store_id the id that the evaluation list requires, so it has to be set before
  // this call.
  EXPECT_EQ(run(op("getEvatulation", false), {{"store_id", 3}}).fields["page_index"], "0");
  Sent next = run(op("getEvatulation", true), {{"store_id", 3}});
  EXPECT_EQ(next.fields, (Fields{{"store_id", "3"}, {"page_index", "1"}, {"page_size", "10"}}));
  EXPECT_EQ(shops->searchIndex(), 2) << "each kind keeps its own counter";
}

TEST_F(ShopServiceRequests, GuardedOperationsGivenNothingDoNothing) {
  // A value other than the initial 0 makes a reset visible as well as a step forward; the check at
  // the end expects exactly 4.
  shops->setSearchIndex(4);
  // With type 1 the evaluation list needs a goods_id, so the call further down that gives a
  // store_id alone counts as having no id.
  shops->setEvalutionType(1);
  int calls = 0;
  // Both blocks raise the same counter, so a refusal reported as an error would be noticed just
  // like a success.
  auto ok = [&](const std::string&) { ++calls; };
  auto fail = [&](const std::optional<kit::Error>&, const json&) { ++calls; };
  for (const char* name : {"getSearchShop", "getRecommendShop", "getShopRegister", "getShopInformation", "getShopList",
                           "storeClaim", "getStoreAllGoods", "checkStoreRedPackets", "getStoreSpecialGoods",
                           "getStoreNailList", "getStoreManicurists", "getPlatforeCouponsStore", "getCouponsDetail",
                           "getEvatulation", "getGoodsDetailMoreGoods", "searchStoreListToHome"}) {
    // The paging flag is on, so an operation that moved its counter before checking its parameters
    // would be caught by the index checks at the end.
    op(name, true)(*shops, json::object(), ok, fail);
  }
  // Recommended shops without a city, and an evaluation list without the id its type needs.
  op("getRecommendShop", true)(*shops, {{"province", "浙江"}}, ok, fail);
  op("getEvatulation", true)(*shops, {{"store_id", 3}}, ok, fail);
  // The rankings, which have no guard, sent after them are the only ones to arrive.
  for (const char* ranking : {"getShopRankList", "getShopRankCity", "getShopRankTime"})
    EXPECT_EQ(run(op(ranking), json::object()).successes, 1) << ranking;
  // Three rankings were sent and awaited, so a total of 3 shows that none of the refused
  // operations put a request on the wire. The wait matters: without it, the count could be read
  // before a stray request had arrived.
  EXPECT_EQ(service.requestCount(), 3u);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(shops->searchIndex(), 4);
  EXPECT_EQ(shops->recommendPage(), 0);
  EXPECT_EQ(shops->evalutionIndex(), 0);
}

// The evaluation type chooses both the path and the id key, and it is state of the service object
// and not a parameter. It must be set before each pair of calls.
TEST_F(ShopServiceRequests, EvaluationPathsFollowTheEvaluationType) {
  struct Case {
    uint64_t type;
    const char* info;
    const char* list;
    Fields infoFields;
  };
  // The same parameters go to all three types. The goods path sends goods_id on, while the store
  // and coupons paths are expected to send an empty form.
  const json goods5 = {{"goods_id", 5}};
  for (const Case& c : std::vector<Case>{
           {0, "/mapi/get_evaluation_info_of_a_store", "/mapi/get_evaluations_of_a_store", {}},
           {1, "/mapi/get_evaluation_info_of_a_goods", "/mapi/get_evaluations_of_a_goods", {{"goods_id", "5"}}},
           {2, "/mapi/get_evaluation_info_of_a_coupons", "/mapi/get_evaluations_of_a_coupons", {}}}) {
    SCOPED_TRACE(c.type);
    shops->setEvalutionType(c.type);
    Sent info = run(op("getEvaluationInfo"), goods5);
    EXPECT_EQ(info.path, c.info);
    EXPECT_EQ(info.fields, c.infoFields);
    EXPECT_EQ(info.result, "record");
    // The id key has to match the type, since a list request without it is not sent. The other
    // keys are the same for each type, and x must not reach the form.
    const char* idKey = c.type == 0 ? "store_id" : c.type == 1 ? "goods_id" : "coupons_id";
    Sent list = run(op("getEvatulation"), {{idKey, 7}, {"require_type", "grade"}, {"grade_type", "bad"}, {"x", 1}});
    EXPECT_EQ(list.path, c.list);
    EXPECT_EQ(
        list.fields,
        (Fields{
            {idKey, "7"}, {"require_type", "grade"}, {"grade_type", "bad"}, {"page_index", "0"}, {"page_size", "10"}}));
  }
}

// An empty result is a success with a null record. The count decides: with 0 the evaluation is
// ignored although it is present, the string "2" counts like a number, and an empty content gives
// no record either.
TEST_F(ShopServiceRequests, TheNewestGoodsEvaluationOnlyWhenThereIsOne) {
  struct Case {
    const char* content;
    std::string result;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"count":0,"evaluation":{"user_nick":"a"}})", "none"},
           {R"({"count":"2","evaluation":{"user_nick":"a"}})", "record"},
           {R"({})", "none"},
       }) {
    SCOPED_TRACE(c.content);
    service.onJson("mapi/get_one_goods_evaluation", std::string(R"({"code":"1","content":)") + c.content + "}");
    Sent sent = run(op("getOneGoodsEvaluation"), {{"goods_id", 5}});
    EXPECT_EQ(sent.successes, 1);
    EXPECT_EQ(sent.result, c.result);
  }
  std::shared_ptr<VZEvalutionItem> evaluation;
  bool done = false;
  service.onJson("mapi/get_one_goods_evaluation",
                 R"({"code":"1","content":{"count":1,"evaluation":{"user_nick":"小甲","server_grade":4}}})");
  // Called directly because run() would reduce the record to a word, and here its fields are
  // compared. The failure block also ends the wait, so the assertion on evaluation reports a
  // failure without waiting for the time limit.
  shops->getOneGoodsEvaluation(
      {{"goods_id", 5}},
      [&](const std::string&, const std::shared_ptr<VZEvalutionItem>& e) {
        evaluation = e;
        done = true;
      },
      [&](const std::optional<kit::Error>&, const json&) { done = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  ASSERT_TRUE(evaluation);
  EXPECT_EQ(evaluation->user_nick, "小甲");
  EXPECT_EQ(evaluation->server_grade, 4);
}

TEST_F(ShopServiceRequests, RequestsOfDifferentKindsOnOneObjectKeepTheirOwnForms) {
  // All three requests are started before any answer is awaited, so their parameters are in use on
  // one object at the same time. Both blocks count, which lets the wait end at 3 even if one
  // request fails.
  int answers = 0;
  shops->getShopInformation(
      {{"store_id", 3}}, [&](const std::string&, const auto&) { ++answers; },
      [&](const std::optional<kit::Error>&, const json&) { ++answers; });
  shops->getCouponsDetail(
      {{"coupons_id", 2}}, [&](const std::string&, const auto&) { ++answers; },
      [&](const std::optional<kit::Error>&, const json&) { ++answers; });
  shops->getStoreAllGoods(
      {{"store_id", 4}}, false, [&](const std::string&, const auto&) { ++answers; },
      [&](const std::optional<kit::Error>&, const json&) { ++answers; });
  ASSERT_TRUE(lqtest::runUntil([&] { return answers == 3; }, 10));
  // Looked up by path, so the check does not depend on the order in which the three arrive.
  EXPECT_EQ(ownFields(service.requestsTo("mapi/get_one_store").at(0)), (Fields{{"store_id", "3"}}));
  EXPECT_EQ(ownFields(service.requestsTo("mapi/get_coupons_info").at(0)), (Fields{{"coupons_id", "2"}}));
  EXPECT_EQ(ownFields(service.requestsTo("mapi/get_store_goods").at(0)),
            (Fields{{"store_id", "4"}, {"sort", "create_time*desc"}, {"page_index", "0"}, {"page_size", "20"}}));
}

TEST_F(ShopServiceRequests, BlocksLeftOutAreNotCalled) {
  // Covers missing blocks on both outcomes: the first three requests succeed, and the deal below
  // is answered with code "0" and so takes the failure route.
  shops->getShopInformation({{"store_id", 3}}, nullptr, nullptr);
  shops->getTimePlanWeek({{"store_id", 3}}, nullptr, nullptr);
  shops->getShopList({{"store_id", 3}}, true, nullptr, nullptr);
  service.onJson("mapi/get_coupons_info", R"({"code":"0"})");
  shops->getCouponsDetail({{"coupons_id", 2}}, nullptr, nullptr);
  // Each request holds the service until its answer has been handled.
  ASSERT_TRUE(service.waitForRequests(4));
  // The count drops to 1 when the test's own pointer is the last one left, which means all four
  // answers have been handled. Reading the page before that could still give 0; afterwards it is
  // 1, so the counter moves without a success block too.
  EXPECT_TRUE(lqtest::runUntil([&] { return shops.use_count() == 1; }, 10));
  EXPECT_EQ(shops->shopListPage(), 1);
}

TEST_F(ShopServiceRequests, FailuresReachTheCallerAsTheBaseGivesThem) {
  service.onJson("mapi/get_one_store", R"({"code":"9404","msg":"店铺不存在"})");
  std::optional<kit::Error> error;
  json reply;
  bool done = false;
  auto fail = [&](const std::optional<kit::Error>& e, const json& r) {
    error = e;
    reply = r;
    done = true;
  };
  // The success block also ends the wait, so an unexpected success fails at once on the missing
  // error. The code arrives as the string "9404" and is expected as the number 9404, with the
  // service's whole reply beside it.
  shops->getShopInformation(
      {{"store_id", 3}}, [&](const std::string&, const auto&) { done = true; }, fail);
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 9404);
  EXPECT_EQ(reply.value("msg", ""), "店铺不存在");

  // Offline with nothing stored: not connected, and no reply.
  setOffline();
  // Both must be reset, or the wait would end immediately and the old error would pass for the new
  // one. reply keeps the first body, so finding it null later shows that the second failure handed
  // over null. The id 99 was not requested before, so no stored answer for shop 3 can step in.
  done = false;
  error.reset();
  shops->getShopInformation(
      {{"store_id", 99}}, [&](const std::string&, const auto&) { done = true; }, fail);
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, -1009);
  EXPECT_TRUE(reply.is_null());
}

}  // namespace
