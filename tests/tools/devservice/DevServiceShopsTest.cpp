/*
 * Runs the operations of VZShopService against the development service and checks the codes and
 * records that come back. The fixture's run() turns a callback operation into a plain number: it
 * starts the operation, waits for one of the blocks and returns 0 or the failure's code. The large
 * test first runs a table of cases whose success blocks copy the answers into local variables, and
 * checks those variables afterwards. A shorter test reads a shop's deals with a raw request. The
 * last one sends faulty requests and compares codes, going from signed out to signed in on the
 * way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "foundation/values/VZMoney.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZManicuristsItem.h"
#include "shop/VZShopService.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;
using Service = VZShopService;

class DevServiceShops : public DevServiceTest {
 protected:
  // Runs one operation of a new service object and waits for either block; the failure's code, or
  // 0 after a success.
  int64_t run(const std::function<void(Service&, std::function<void()> ok, Service::Failure failed)>& operation,
              uint64_t evaluationType = 0) {
    // The service object and the two variables below live in this frame, and the blocks write to
    // those variables by reference. That is why the wait has to come before the return.
    auto shops = kit::make<VZShopService>();
    shops->init();
    // Set before the operation starts, since the operation is given nothing but the service object
    // and the blocks.
    shops->setEvalutionType(evaluationType);
    bool done = false;
    // Stays -1 when neither block is called in time, and becomes -2 when the failure block comes
    // without an error. Neither can be taken for the 0 of a success.
    int64_t code = -1;
    operation(
        *shops,
        [&] {
          code = 0;
          done = true;
        },
        [&](const std::optional<kit::Error>& e, const json&) {
          code = e ? e->code : -2;
          done = true;
        });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 20));
    return code;
  }
};

// Every operation of the shop service against the development service, each answer mapped into
// the records the screens read.
TEST_F(DevServiceShops, EveryOperationIsAnsweredAndMapsIntoItsRecords) {
  // The table holds an evaluation, which the service refuses with 1000 while signed out, as the
  // last test shows.
  login();
  // One row of the table: the name is printed when the row fails, and the evaluation type stays 0
  // unless the row gives another.
  struct Case {
    const char* name;
    std::function<void(Service&, std::function<void()>, Service::Failure)> operation;
    uint64_t evaluationType = 0;
  };
  // Declared before the table because its lambdas capture them by reference. They are filled only
  // when the loop over the table runs, and a row that fails leaves its variable empty.
  Service::ShopList shanghai, hangzhou, recommended, ranked, atHome, dealShops;
  Service::PostList rankedPosts, shopPosts;
  std::shared_ptr<VZShopProfileItem> shop;
  Service::GoodsList goods, bestSellers;
  std::shared_ptr<VZSubscribeListItem> oneGoods;
  Service::Snapshot goodsSnapshot, voucherSnapshot;
  Service::UserList technicians;
  Service::ManicuristList manicurists;
  std::shared_ptr<VZCouponsItem> deal;
  Service::EvaluationList evaluations;
  std::shared_ptr<VZEvalutionItem> summary, newest;
  json plan, redPackets, application, claim, evaluated, showTime;
  // Builds the success block of a row. It stores the answer first and calls ok() after that, so
  // the record is in place once run() stops waiting. The generic value parameter lets one helper
  // serve lists, single records, snapshots and plain json; the target is held by reference and ok
  // by copy.
  auto keep = [](auto& into, std::function<void()> ok) {
    return [&into, ok](const std::string&, const auto& value) {
      into = value;
      ok();
    };
  };
  // Rows run from top to bottom, one at a time. The evaluation that changes data comes last, after
  // the rows that read evaluations.
  const std::vector<Case> cases = {
      {"shops of 上海 by distance",
       [&](Service& s, auto ok, auto f) {
         // Cities are sent both with the ending 市 and without it: 上海市 here, 杭州 in the next row and
         // 杭州市 in the one after.
         s.getSearchShop({{"city", "上海市"}, {"latitude", 31.23}, {"longitude", 121.47}}, false, keep(shanghai, ok),
                         f);
       }},
      {"shops of 杭州 with deals",
       [&](Service& s, auto ok, auto f) {
         // The value sent is "0", and the checks below still expect store_Iscoupons to be 1 for
         // each shop found.
         s.getSearchShop({{"city", "杭州"}, {"is_coupons", "0"}}, false, keep(hangzhou, ok), f);
       }},
      {"recommended in 杭州",
       [&](Service& s, auto ok, auto f) {
         s.getRecommendShop({{"city", "杭州市"}}, false, keep(recommended, ok), f);
       }},
      {"shop ranking", [&](Service& s, auto ok, auto f) { s.getShopRankCity({}, keep(ranked, ok), f); }},
      {"post ranking", [&](Service& s, auto ok, auto f) { s.getShopRankList({}, keep(rankedPosts, ok), f); }},
      {"show time", [&](Service& s, auto ok, auto f) { s.getShopRankTime({}, keep(showTime, ok), f); }},
      {"one shop",
       [&](Service& s, auto ok, auto f) {
         s.getShopInformation({{"store_id", 1}}, keep(shop, ok), f);
       }},
      {"a shop's posts",
       [&](Service& s, auto ok, auto f) {
         s.getShopList({{"store_id", 1}}, false, keep(shopPosts, ok), f);
       }},
      {"a shop's goods",
       [&](Service& s, auto ok, auto f) {
         s.getStoreAllGoods({{"store_id", 1}}, false, keep(goods, ok), f);
       }},
      {"best sellers",
       [&](Service& s, auto ok, auto f) {
         s.getGoodsDetailMoreGoods({{"store_id", 1}, {"page_size", 6}}, keep(bestSellers, ok), f);
       }},
      {"one goods",
       [&](Service& s, auto ok, auto f) {
         s.getStoreSpecialGoods({{"goods_id", 1}, {"store_id", 1}}, keep(oneGoods, ok), f);
       }},
      {"red packets",
       [&](Service& s, auto ok, auto f) {
         s.checkStoreRedPackets({{"store_id", 1}}, keep(redPackets, ok), f);
       }},
      {"goods snapshot",
       [&](Service& s, auto ok, auto f) {
         s.getGoodsSnapshot({{"order_id", "LQ20261201001"}}, keep(goodsSnapshot, ok), f);
       }},
      {"voucher snapshot",
       [&](Service& s, auto ok, auto f) {
         // The same operation as the row above, but the added type makes the answer a deal instead
         // of a goods, so the snapshot variable must be able to hold either.
         s.getGoodsSnapshot({{"order_id", "LQ20261201002"}, {"type", "voucher"}}, keep(voucherSnapshot, ok), f);
       }},
      {"technicians as users",
       [&](Service& s, auto ok, auto f) {
         // This row and the next ask for the technicians of the same shop through two operations,
         // so that the two lists can be compared below.
         s.getStoreNailList({{"store_id", 2}}, false, keep(technicians, ok), f);
       }},
      {"technicians by name",
       [&](Service& s, auto ok, auto f) {
         s.getStoreManicurists({{"store_id", 2}}, false, keep(manicurists, ok), f);
       }},
      {"a deal",
       [&](Service& s, auto ok, auto f) {
         s.getCouponsDetail({{"coupons_id", 1}}, keep(deal, ok), f);
       }},
      {"the shops of the platform deal",
       [&](Service& s, auto ok, auto f) {
         s.getPlatforeCouponsStore({{"coupons_id", 9}, {"user_latitude", 31.2}, {"user_longitude", 121.4}}, false,
                                   keep(dealShops, ok), f);
       }},
      {"a goods' evaluations",
       [&](Service& s, auto ok, auto f) {
         s.getEvatulation({{"goods_id", 1}, {"require_type", "all"}}, false, keep(evaluations, ok), f);
       },
       1},
      {"a shop's summary",
       [&](Service& s, auto ok, auto f) {
         s.getEvaluationInfo({{"store_id", 1}}, keep(summary, ok), f);
       },
       0},
      {"a goods' newest evaluation",
       [&](Service& s, auto ok, auto f) {
         s.getOneGoodsEvaluation({{"goods_id", 1}}, keep(newest, ok), f);
       }},
      {"booked times",
       [&](Service& s, auto ok, auto f) {
         s.getTimePlanWeek({{"store_id", 1}}, keep(plan, ok), f);
       }},
      {"shops that come home",
       [&](Service& s, auto ok, auto f) {
         s.searchStoreListToHome({{"city", "上海市"}, {"service_day", "2026-12-18"}}, false, keep(atHome, ok), f);
       }},
      {"an application",
       [&](Service& s, auto ok, auto f) {
         s.getShopRegister({{"name", "新店"},
                            {"address", "某路1号"},
                            {"phone_first", "021-1"},
                            {"latitude", "31.2"},
                            {"longitude", "121.4"}},
                           keep(application, ok), f);
       }},
      {"a claim",
       [&](Service& s, auto ok, auto f) {
         s.storeClaim({{"store_id", 3}, {"owner_real_name", "王"}}, keep(claim, ok), f);
       }},
      {"an evaluation",
       [&](Service& s, auto ok, auto f) {
         s.createEvaluation({{"order_id", "LQ20261201001"},
                             {"image_grade", 5},
                             {"server_grade", 4},
                             {"effect_grade", 5},
                             {"punctual_grade", 3},
                             {"evaluation_content", "很好"}},
                            keep(evaluated, ok), f);
       }},
  };
  // EXPECT rather than ASSERT, so one failing row is reported by name and the others still run.
  for (const auto& c : cases) EXPECT_EQ(run(c.operation, c.evaluationType), 0) << c.name;

  // Shop lists: the city's shops, nearest first, with their list flags.
  ASSERT_EQ(shanghai.size(), 8u);
  EXPECT_EQ(shanghai[0]->store_name, "甲漆坊旗舰店");
  EXPECT_TRUE(shanghai[0]->distance);
  // Asks only that the value is present, and a 0 would pass too. The bits in it are checked on the
  // shops that come home, further down.
  EXPECT_TRUE(shanghai[0]->store_Issubscribe);
  EXPECT_EQ(shanghai[0]->star_ac, 1);
  ASSERT_FALSE(hangzhou.empty());
  for (const auto& s : hangzhou) {
    EXPECT_EQ(s->store_city, "杭州");
    EXPECT_EQ(s->store_Iscoupons, 1);
  }
  EXPECT_EQ(recommended.size(), 4u);
  ASSERT_FALSE(ranked.empty());
  EXPECT_TRUE(ranked[0]->like_num);
  ASSERT_FALSE(rankedPosts.empty());
  EXPECT_TRUE(rankedPosts[0]->user && rankedPosts[0]->user->user_id);

  // The one shop: owner, photos and counters.
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->store_id, 1);
  ASSERT_TRUE(shop->ownerItem);
  EXPECT_EQ(shop->ownerItem->user_id, 1);
  EXPECT_TRUE(shop->ownerItem->real_name);
  // The length of the photo list and the separate counter have to agree on 3.
  EXPECT_EQ(shop->pics.size(), 3u);
  EXPECT_EQ(shop->pic_num, 3);
  EXPECT_GT(shop->goods_num.value_or(0), 0);
  EXPECT_GT(shop->manicurists_num.value_or(0), 0);
  EXPECT_TRUE(shop->subscribe_starttime);
  EXPECT_EQ(shop->fans_num, 0) << "nobody follows the shop yet";
  EXPECT_NE(shop->is_followed, 2);

  // Goods: each booking kind of those on the shelf (the shop's goods of neither kind is off it),
  // prices in fen, the shop nested.
  ASSERT_EQ(goods.size(), 3u);
  // A set drops duplicates, so three goods giving the three kinds 1, 2 and 3 means that each kind
  // occurs exactly once. Kind 3 has the bits of both 1 and 2.
  std::set<int64_t> kinds;
  for (const auto& g : goods) kinds.insert(g->subcribe_status);
  EXPECT_EQ(kinds, (std::set<int64_t>{1, 2, 3}));
  ASSERT_TRUE(oneGoods);
  EXPECT_EQ(oneGoods->goods_id, 1);
  EXPECT_TRUE(oneGoods->goods_title);
  ASSERT_TRUE(oneGoods->discount_price);
  // The price is held in fen, so 8800 is what gives the text "88.00".
  EXPECT_EQ(vzmoney::yuanText(*oneGoods->discount_price), "88.00");
  ASSERT_TRUE(oneGoods->goods_info);
  EXPECT_EQ(oneGoods->goods_info->image_info_list.size(), 2u);
  // The && stops at a missing shop before its extinfo is read, and ASSERT ends the test before the
  // next line would follow a null pointer.
  ASSERT_TRUE(oneGoods->store_info && oneGoods->store_info->extinfo);
  EXPECT_TRUE(oneGoods->store_info->extinfo->logo);
  ASSERT_FALSE(bestSellers.empty());
  // Compares neighbours from the second goods on: equal sales are allowed, a missing number counts
  // as 0, and a list of one passes.
  for (size_t i = 1; i < bestSellers.size(); ++i)
    EXPECT_GE(bestSellers[i - 1]->sales_num.value_or(0), bestSellers[i]->sales_num.value_or(0));
  // The default makes a missing key a json null, which is not equal to 1, so the check fails
  // instead of throwing.
  EXPECT_EQ(redPackets.value("content", json()), 1);

  // Snapshots: a goods, and a deal for a voucher.
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<VZSubscribeListItem>>(goodsSnapshot));
  EXPECT_EQ(std::get<std::shared_ptr<VZSubscribeListItem>>(goodsSnapshot)->goods_id, 1);
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<VZCouponsItem>>(voucherSnapshot));
  EXPECT_TRUE(std::get<std::shared_ptr<VZCouponsItem>>(voucherSnapshot)->coupons_name);

  // Technicians, deals, evaluations and the week.
  ASSERT_FALSE(technicians.empty());
  EXPECT_TRUE(technicians[0]->real_name);
  // Equal lengths, with the first list known to be filled, make index 0 valid in both. The name is
  // then the same value read through two different records.
  ASSERT_EQ(manicurists.size(), technicians.size());
  EXPECT_EQ(manicurists[0]->realname, technicians[0]->real_name);
  ASSERT_TRUE(deal);
  EXPECT_TRUE(deal->coupons_name);
  EXPECT_EQ(dealShops.size(), 7u);
  ASSERT_FALSE(evaluations.empty());
  EXPECT_TRUE(evaluations[0]->user_nick);
  EXPECT_TRUE(evaluations[0]->evaluation_content);
  ASSERT_TRUE(summary && summary->evaluation_count && summary->total_store_grade);
  EXPECT_GT(summary->evaluation_count->all_count.value_or(0), 0);
  ASSERT_TRUE(newest);
  EXPECT_TRUE(newest->evaluation_content);
  EXPECT_EQ(plan.value("week_busy_plan", json()).size(), 7u);
  // Counted in half hours, 16 is 8:00 and 42 is 21:00.
  EXPECT_EQ(plan.value("service_time", json()), json::array({16, 42})) << "at home from 8:00, as the time sheet offers";
  ASSERT_FALSE(atHome.empty());
  // Tests one bit, not the whole value: 2 and 3 pass, while 1 fails, as does a missing value,
  // which counts as 0.
  for (const auto& s : atHome) EXPECT_NE(s->store_Issubscribe.value_or(0) & 2, 0);
  EXPECT_TRUE(application["content"].contains("apply_id"));
  EXPECT_TRUE(claim["content"].contains("audit_id"));
  EXPECT_TRUE(evaluated["content"].contains("evaluation_id"));
}

// The shop page's deal tab asks through the pay service: every deal usable at the shop, the shop once.
TEST_F(DevServiceShops, AShopsDealsComeWithTheShopOnce) {
  const json content = send("mapi/get_store_all_coupons", {{"store_id", 1}}).response.value("content", json());
  EXPECT_EQ(content["store_info"].value("store_id", json()), 1);
  // Ends the test on any other length, since the lines below read both places by index. The shop's
  // own deal is expected first and the platform's second.
  ASSERT_EQ(content["coupons_list"].size(), 2u) << "its own deal and the platform's";
  EXPECT_EQ(content["coupons_list"][1]["coupons_type"], 0);
  EXPECT_TRUE(content["coupons_list"][0]["extinfo"].contains("coupons_cover"));
}

// Each run() is compared with an exact code: 9404 for something not found, 9505 for a value or a
// repeat that is refused, 1000 for a missing login. A faulty request that is accepted would give 0
// and fail the comparison.
TEST_F(DevServiceShops, FaultsComeBackAsFailures) {
  // Unknown ids, values that are no numbers, a second evaluation of one order, and the signed-in
  // paths signed out.
  auto info = [](int64_t id) {
    // Returns an operation with its own copy of the id, so it can be used after info() has
    // returned. The answer itself is dropped, as only the code matters here.
    return [id](Service& s, auto ok, auto f) {
      s.getShopInformation(
          {{"store_id", id}}, [ok](const std::string&, const auto&) { ok(); }, f);
    };
  };
  EXPECT_EQ(run(info(999)), 9404);
  // Goods 1 does exist, as the large test reads it at shop 1. Asking for it at shop 2 has to fail,
  // so the service must look at both ids together.
  EXPECT_EQ(run([](Service& s, auto ok, auto f) {
              s.getStoreSpecialGoods(
                  {{"goods_id", 1}, {"store_id", 2}}, [ok](const std::string&, const auto&) { ok(); }, f);
            }),
            9404);
  // The latitude is a word instead of a number. It has to be refused, not read as 0 or left out of
  // the search.
  EXPECT_EQ(run([](Service& s, auto ok, auto f) {
              s.getSearchShop(
                  {{"city", "上海"}, {"latitude", "北纬"}}, false, [ok](const std::string&, const auto&) { ok(); }, f);
            }),
            9505);
  EXPECT_EQ(run([](Service& s, auto ok, auto f) {
              s.searchStoreListToHome(
                  {{"service_time", "十点"}}, false, [ok](const std::string&, const auto&) { ok(); }, f);
            }),
            9505);
  // Kept in a variable because the very same request is sent three times below, and only the state
  // around it changes.
  auto evaluate = [](Service& s, auto ok, auto f) {
    s.createEvaluation(
        {{"order_id", "LQ20261201002"},
         {"image_grade", 5},
         {"server_grade", 5},
         {"effect_grade", 5},
         {"punctual_grade", 5}},
        [ok](const std::string&, const json&) { ok(); }, f);
  };
  // The order of these runs matters. The one signed out is refused and must leave no evaluation
  // behind, or the first after login() could not give 0. That one uses up the order's single
  // evaluation, so the same request again gives 9505.
  EXPECT_EQ(run(evaluate), 1000);
  login();
  EXPECT_EQ(run(evaluate), 0);
  EXPECT_EQ(run(evaluate), 9505);
  // Uses the other order, which has had no evaluation in this test, so the refusal cannot come
  // from a repeat here. The grade of 9 is what sets it apart from the accepted request, whose
  // grades are all 5.
  EXPECT_EQ(run([](Service& s, auto ok, auto f) {
              s.createEvaluation(
                  {{"order_id", "LQ20261201001"},
                   {"image_grade", 9},
                   {"server_grade", 5},
                   {"effect_grade", 5},
                   {"punctual_grade", 5}},
                  [ok](const std::string&, const json&) { ok(); }, f);
            }),
            9505);
}

}  // namespace
