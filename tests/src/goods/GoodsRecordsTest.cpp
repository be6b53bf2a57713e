/*
 * Checks how goods JSON is turned into records, from key names and nested objects to prices.
 * lq::mapInto fills an existing record and lq::modelOfClass makes a new one; both are tried on
 * VZSubscribeListItem. Prices are held as whole fen and printed by vzmoney::yuanText, and the
 * follow feed's own goods type has to read the same amounts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "feed/VZFeedItem.h"
#include "foundation/values/VZMoney.h"
#include "lq/data/Model.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZStoreGoodsItem.h"
#include "service/users/VZUserService.h"
#include "support/ServiceEnvironment.h"

namespace {

using nlohmann::json;

class GoodsRecords : public ::testing::Test {
 protected:
  // Sets the image base before each test, so that the records do not depend on an environment left
  // by another one.
  void SetUp() override { lqtest::useEnvironment({{"onLineImageApi", "https://img/"}}); }
};

TEST_F(GoodsRecords, GoodsReadsItsRenamedKeysAndNestedRecords) {
  VZSubscribeListItem goods;
  // Set to something other than the default, so that the nulls in the JSON are seen to overwrite
  // the old values and are not just skipped.
  goods.category = 4;
  goods.status = true;
  ASSERT_TRUE(lq::mapInto(goods, json::parse(R"({
      "id": 12, "goods_id": 99, "title": "猫眼", "goods_title": "wrong", "is_subscribe": 2,
      "category": null, "status": null, "distance": "5km", "affirExtinfo": {"username": "x"},
      "store_id": 5, "store_latitude": 30.25, "starstore_flag": "1",
      "goods_info": {"description": "手部护理", "goods_des": "ignored", "cost_min": 45, "sort_list": ["法式", "猫眼"],
                     "image_info_list": [{"imageid": "a", "width": 700, "height": 100}, {"imageid": "b"}]},
      "store_info": {"store_name": "小店", "is_subscribe": 3},
      "store_subscribe_conf": {"is_subscribe": 1}})")));
  // The JSON also has goods_id 99 and goods_title "wrong"; the record must take id and title
  // instead. is_subscribe occurs on three levels with 2, 3 and 1, and each value has to stay with
  // its own object.
  EXPECT_EQ(goods.goods_id, 12);
  EXPECT_EQ(goods.goods_title, "猫眼");
  EXPECT_EQ(goods.subcribe_status, 2);
  EXPECT_EQ(goods.category, 0) << "a scalar null gives 0";
  EXPECT_FALSE(goods.status);
  EXPECT_FALSE(goods.distance || goods.affirExtinfo) << "never from JSON";
  EXPECT_EQ(goods.store_latitude, 30.25);
  EXPECT_EQ(goods.starstore_flag, "1");
  ASSERT_TRUE(goods.goods_info && goods.store_info && goods.store_subscribe_conf);
  // Taken from description; the goods_des key in the same object is ignored.
  EXPECT_EQ(goods.goods_info->goods_des, "手部护理");
  EXPECT_EQ(goods.goods_info->cost_min, 45);
  EXPECT_EQ(goods.goods_info->sort_list, (std::vector<std::string>{"法式", "猫眼"}));
  ASSERT_EQ(goods.goods_info->image_info_list.size(), 2u);
  EXPECT_EQ(goods.goods_info->image_info_list[0]->imageid, "a");
  EXPECT_EQ(goods.store_info->store_name, "小店");
  EXPECT_EQ(goods.store_info->is_subscribe, 3);
  EXPECT_EQ(goods.store_subscribe_conf->subcribe_status, 1);

  // A missing nested object and one that is null both end as an empty pointer, while a missing
  // list ends as an empty vector.
  auto bare = lq::modelOfClass<VZSubscribeListItem>(
      json::parse(R"({"id": 3, "goods_info": {"description": "d"}, "store_info": null})"));
  ASSERT_TRUE(bare && bare->goods_info);
  EXPECT_TRUE(bare->goods_info->image_info_list.empty()) << "no pictures without the list";
  EXPECT_FALSE(bare->store_info || bare->store_subscribe_conf) << "a missing nested object stays empty";

  // Order placement attaches the booking form later; a new one is blank.
  goods.affirExtinfo = kit::make<AffirExtinfo>();
  EXPECT_EQ(goods.affirExtinfo->subscribe_hour, 0);
  EXPECT_EQ(goods.affirExtinfo->locationOfToHome.latitude, 0);
}

TEST_F(GoodsRecords, PricesAreReadIntoFenAndPrintExactly) {
  // Amounts are rounded half up in decimal: 0.125 yuan is 12.5 fen and becomes 13. For 1.005 the
  // nearest double lies just below, so multiplying by 100 and rounding would give 1.00 where 1.01
  // is expected. Numeric strings are read like numbers; null, other text, booleans and arrays
  // leave the price empty, not 0.
  struct Case {
    json price;
    std::optional<std::string> printed;
  } cases[] = {
      {88, "88.00"},     {19.99, "19.99"}, {"19.99", "19.99"}, {0.125, "0.13"}, {1.005, "1.01"},
      {"12.5", "12.50"}, {nullptr, {}},    {"cheap", {}},      {true, {}},      {json::array(), {}},
  };
  for (const Case& c : cases) {
    // One price goes into all three fields, so each case also shows that they share the same
    // conversion.
    auto goods = lq::modelOfClass<VZSubscribeListItem>(
        json{{"discount_price", c.price}, {"original_price", c.price}, {"service_charge", c.price}});
    ASSERT_TRUE(goods);
    for (const auto& fen : {goods->discount_price, goods->original_price, goods->service_charge}) {
      EXPECT_EQ(fen ? std::optional<std::string>(vzmoney::yuanText(*fen)) : std::nullopt, c.printed) << c.price.dump();
    }
  }

  // The follow feed's flat goods reads its prices the same way.
  json feedInfo = {{"id", 1},        {"title", "t"},         {"create_time", "c"},
                   {"sales_num", 7}, {"original_price", 88}, {"discount_price", 19.99}};
  auto entries = VZUserService::converToFeedItem(json::array({{{"feed_type", "goods"},
                                                               {"source_type", "store"},
                                                               {"feed_info", feedInfo},
                                                               {"source_info", {{"store_id", 5}}}}}));
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_TRUE(entries[0]->goodsItem);
  // The discount price, 19.99, is the current one in fen, and the original price of 88 becomes the
  // old one, 8800.
  EXPECT_EQ(entries[0]->goodsItem->moment_price, 1999);
  EXPECT_EQ(entries[0]->goodsItem->old_price, 8800);
  // The count arrives as the number 7 but is kept as text.
  EXPECT_EQ(entries[0]->goodsItem->sale_num, "7");
}

}  // namespace
