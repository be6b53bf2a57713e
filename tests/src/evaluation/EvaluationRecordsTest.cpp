/*
 * Checks how evaluation records are filled and what the requests for them hand back. A record can
 * be mapped by field name from JSON, or built by the post service from a post's evaluate_info;
 * both ways must read a grade sent as text or as a number and leave a null unset. Image addresses
 * are checked against a configured base. The last test goes through the shop service and the
 * loopback server, where each request ends in one of two callbacks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EvaluationFixture.h"
#include "lq/data/Model.h"
#include "post/service/VZPostService.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "shop/VZShopService.h"
#include "support/ServiceEnvironment.h"

namespace evaltest {
namespace {

TEST(EvaluationRecord, ByNameReadsGradesAlikeAndIgnoresWhatItDoesNotKnow) {
  auto e = lq::modelByName<VZEvalutionItem>(json::parse(R"({
    "server_grade": "4.5", "image_grade": 4.5, "effect_grade": null, "punctual_grade": 3,
    "user_nick": "小鹿", "unknown": 1, "tags_list": ["a", "b"],
    "ext_info": {"post_slide": [{"file_id": "f0", "meta_id": "m0"}], "other": true},
    "evaluation_count": {"all_count": 3}
  })"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->server_grade, 4.5) << "a grade sent as text";
  EXPECT_EQ(e->image_grade, 4.5) << "a grade sent as a number";
  EXPECT_FALSE(e->effect_grade) << "null is skipped";
  EXPECT_EQ(e->punctual_grade, 3);
  // The JSON does hold two tags, yet the field stays unset: the mapping skips this list.
  EXPECT_FALSE(e->tags_list) << "no list is taken into tags_list";
  ASSERT_TRUE(e->ext_info);
  EXPECT_EQ((*e->ext_info)["other"], true) << "the dictionary is taken unchanged";
  EXPECT_EQ(e->photos().size(), 1u);
  ASSERT_TRUE(e->evaluation_count);
  EXPECT_EQ(e->evaluation_count->all_count, 3);

  // Without ext_info, or without "post_slide", there are no photos.
  EXPECT_TRUE(lq::modelByName<VZEvalutionItem>(json::object())->photos().empty());
  // An ext_info without "post_slide" must give an empty list, so callers can loop over photos()
  // without checking the dictionary first.
  EXPECT_TRUE(lq::modelByName<VZEvalutionItem>(json{{"ext_info", {{"x", 1}}}})->photos().empty());
}

TEST(EvaluationRecord, AddressesFromTheImageBase) {
  // The base is joined directly with the id and the size, so it has to end in a slash.
  lqtest::useEnvironment({{"onLineImageApi", "https://img/"}});
  VZEvalutionItem e;
  EXPECT_EQ(e.userHeadUrl(), "https://img/(null)_300_300") << "a missing portrait id still gives an address";
  e.user_head_image = "h1";
  EXPECT_EQ(e.userHeadUrl(), "https://img/h1_300_300");
  EXPECT_EQ(VZEvalutionItem::imageContentUrlString("f1"), "https://img/f1_600_600");
  // The flag only chooses the size at the end of the address: 109 by 112 when true, 56 by 56 when
  // false.
  EXPECT_EQ(VZEvalutionItem::imageContentUrl("f1", true), "https://img/f1_109_112");
  EXPECT_EQ(VZEvalutionItem::imageContentUrl("f1", false), "https://img/f1_56_56");
}

// The input mixes nulls with values inside both evaluate_info and its image_info, so clearing has
// to reach the nested dictionary too. No request is made here.
TEST(EvaluationRecord, APostsEvaluationIsFilledByHandWithItsNullsCleared) {
  auto post = kit::make<VZPostService>()->convertToDetailItem(
      {{"post_type", "post"},
       {"is_share_order", 1},
       {"evaluate_info",
        {{"id", 8},
         {"store_id", 4},
         {"store_name", nullptr},
         {"title", "法式"},
         {"price", 99.9},
         {"type", "goods"},
         {"image_info", {{"imageid", "g"}, {"width", nullptr}, {"height", 300}}},
         {"image_grade", "4.5"},
         {"server_grade", 5},
         {"effect_grade", nullptr}}}});
  ASSERT_TRUE(post && post->evalutionItem);
  const auto& e = *post->evalutionItem;
  // The service's "id" ends up in bound_id.
  EXPECT_EQ(e.bound_id, 8);
  EXPECT_EQ(e.store_id, 4);
  EXPECT_FALSE(e.store_name);
  // The price is sent as a number and kept as text.
  EXPECT_EQ(e.price, "99.9");
  EXPECT_EQ(e.type, "goods");
  EXPECT_EQ(e.image_grade, 4.5);
  EXPECT_EQ(e.server_grade, 5);
  EXPECT_FALSE(e.effect_grade);
  // punctual_grade was not sent at all, and reads the same as effect_grade, which was sent as
  // null.
  EXPECT_FALSE(e.punctual_grade);
  ASSERT_TRUE(e.goodsImage);
  EXPECT_EQ(e.goodsImage->imageid(), "g");
  EXPECT_FALSE(e.goodsImage->width);
  EXPECT_EQ(e.goodsImage->height, 300);
  EXPECT_FALSE(e.user_nick);
  EXPECT_FALSE(e.ext_info);
}

class EvaluationRequests : public EvaluationScreenTest {};

TEST_F(EvaluationRequests, SummaryAndNewestEvaluationThroughTheShopService) {
  auto shop = kit::make<VZShopService>();
  shop->init();
  shop->setEvalutionType(1);
  // The second and third answers each lack one half of the summary. The record must still arrive,
  // with the missing half reading as 0; the second also sends its average as text.
  struct Case {
    const char* name;
    json content;
    int64_t all;
    double average;
  } cases[] = {
      {"full", summaryJson(7, 4.5), 7, 4.5},
      {"no counts", {{"total_store_grade", {{"average_grade", "3.5"}}}}, 0, 3.5},
      {"no grades", {{"evaluation_count", {{"all_count", 2}}}}, 2, 0},
  };
  for (const auto& c : cases) {
    service.onJson("mapi/get_evaluation_info_of_a_goods", answer(c.content));
    std::shared_ptr<VZEvalutionItem> got;
    // Both callbacks set `done`, so a failed request ends the wait at once and is reported by the
    // check on `got` below, not by the time limit.
    bool done = false;
    shop->getEvaluationInfo(
        {{"goods_id", "5"}},
        [&](const std::string&, const std::shared_ptr<VZEvalutionItem>& e) { got = e, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10)) << c.name;
    ASSERT_TRUE(got) << c.name;
    // Either half may be null, so it is tested before its fields are read.
    const int64_t all = got->evaluation_count ? got->evaluation_count->all_count.value_or(0) : 0;
    const double average = got->total_store_grade ? got->total_store_grade->average_grade.value_or(0) : 0;
    EXPECT_EQ(all, c.all) << c.name;
    EXPECT_EQ(average, c.average) << c.name;
  }

  // Both answers carry the same full evaluation and only `count` differs. With 0 the success path
  // must hand back nothing, even though a record was sent.
  for (int count : {0, 1}) {
    service.onJson("mapi/get_one_goods_evaluation", answer({{"count", count}, {"evaluation", evaluationJson(2)}}));
    std::shared_ptr<VZEvalutionItem> got;
    bool done = false;
    shop->getOneGoodsEvaluation(
        {{"goods_id", "5"}},
        [&](const std::string&, const std::shared_ptr<VZEvalutionItem>& e) { got = e, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    // Since `done` is set by either callback, the null for count 0 shows only that no record was
    // handed over, not which callback ran.
    EXPECT_EQ(static_cast<bool>(got), count == 1) << "count " << count;
  }
}

}  // namespace
}  // namespace evaltest
