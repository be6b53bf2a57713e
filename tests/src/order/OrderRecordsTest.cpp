/*
 * Checks how VZPayService turns an order answer and a list of voucher codes into records, and
 * which text a voucher's state number gets. The JSON is written in the tests and handed straight
 * to the converters, so no request or screen takes part. Much of the checking is about what must
 * stay empty: nulls, keys that this answer carries but the record doesn't take from it, and a
 * summary that is missing or not an object. The tests share only the helper that makes a service,
 * and each call to it returns a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "order/coupons/VZMyCouponsViewController.h"
#include "pay/VZPayService.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/orders/listOrderItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZShopProfileItem.h"

namespace {

std::shared_ptr<VZPayService> payService() {
  auto s = kit::make<VZPayService>();
  s->init();
  return s;
}

TEST(GroupDealOrderRecords, AnOrderTakesOnlyItsAnswersKeysClearedOfNulls) {
  // The answer mixes numbers, texts and nulls on purpose, and some values say "not filled here":
  // those keys are known names that must not reach the record by this route.
  const auto response = nlohmann::json::parse(R"({"code": 1, "content": {
      "order_id": 20261210001, "order_title": "法式套餐", "order_price": "99.90", "pay_price": "99.90",
      "paying_price": "0.00", "red_price": null, "save_pay": "5", "total_items_num": 3, "pay_status": 1,
      "order_status": 4, "items_status": 1, "create_time": "2026-12-10 10:00:00", "mobilephone": null,
      "store_phone_first": "021-5555", "store_phone_second": null, "valid_period_begin": "2026-12-10 10:00:00",
      "valid_period_end": null, "store_list": ["7", "8"], "reds": null,
      "coupons_name": "not filled here", "store_id": 7, "real_price": "33.30", "coupons_type": 9,
      "extinfo": {"order_title": "法式", "valid_period_end": null, "item_root_id": 31, "item_root_type": 1,
                  "items_support_type": 1, "order_id": "not filled here", "use_rule": "not filled here"},
      "items_list": [{"consume_secret": 80231456, "item_id": 9001, "item_type": "coupons", "item_root_id": "31",
                      "item_status": 1, "item_time_end": null, "unknown_key": 5},
                     {"consume_secret": "00231457", "item_id": 9002, "item_status": 4},
                     {"consume_secret": 80231458, "item_id": 9003, "item_status": 8}],
      "store_info": {"store_id": 7, "store_name": "甲店"}}})");
  auto order = payService()->convertCouponsObject(response);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->order_id, "20261210001");  // a number keeps its text form
  // Amounts arrive as text in yuan and are held in fen: "99.90" becomes 9990, and "5", without
  // decimals, becomes 500.
  EXPECT_EQ(order->order_price, 9990);
  EXPECT_EQ(order->paying_price, 0);
  EXPECT_EQ(order->save_pay, 500);
  EXPECT_EQ(order->total_items_num, 3);
  EXPECT_EQ(order->order_status, 4);
  EXPECT_EQ(order->store_phone_first, "021-5555");
  // JSON nulls leave their fields empty.
  EXPECT_FALSE(order->red_price || order->mobilephone || order->store_phone_second || order->valid_period_end ||
               order->reds);
  ASSERT_TRUE(order->store_list);
  EXPECT_EQ(order->store_list->size(), 2u);
  // Keys the order answer carries but the record does not take from it.
  EXPECT_FALSE(order->coupons_name || order->store_id || order->real_price);
  // The order's own key says 9, so a 1 can only have come out of extinfo.
  EXPECT_EQ(order->coupons_type, 1);  // the summary's scope, not the order's own key
  ASSERT_TRUE(order->extinfo);
  EXPECT_EQ(order->extinfo->order_title, "法式");
  // The same root id is a number in the summary but a text in each code further down, where 31 is
  // compared as "31".
  EXPECT_EQ(order->extinfo->item_root_id, 31);
  EXPECT_EQ(order->extinfo->item_root_type, 1);
  // items_support_type was sent as 1 inside extinfo, yet the summary record leaves it empty. A
  // reader who needs the scope has to take it from the order's coupons_type.
  EXPECT_FALSE(order->extinfo->valid_period_end || order->extinfo->order_id || order->extinfo->use_rule ||
               order->extinfo->items_support_type);
  ASSERT_EQ(order->items_list.size(), 3u);
  // Ids and states are paired by index, which also checks that the codes keep the order they were
  // sent in.
  const int64_t ids[] = {9001, 9002, 9003}, states[] = {1, 4, 8};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(order->items_list[i]->item_id, ids[i]);
    EXPECT_EQ(order->items_list[i]->item_status, states[i]);
  }
  // A code keeps the form it came in: a number as its digits, a text with its leading zeros.
  EXPECT_EQ(order->items_list[0]->consume_secret, "80231456");
  // Read as a number this code would become 231457 and no longer match the one the customer was
  // given.
  EXPECT_EQ(order->items_list[1]->consume_secret, "00231457");
  EXPECT_EQ(order->items_list[0]->item_root_id, "31");
  EXPECT_EQ(order->items_list[0]->item_type, "coupons");
  EXPECT_FALSE(order->items_list[0]->item_time_end);
  ASSERT_TRUE(order->store_info);
  EXPECT_EQ(order->store_info->store_name, "甲店");
}

TEST(GroupDealOrderRecords, AMissingOrNullSummaryLeavesAnEmptyOneAndNoScope) {
  // A missing, a null and a wrongly typed summary must all end the same way. These answers also
  // have no "code" key, so the conversion doesn't depend on one.
  for (const char* text : {R"({"content": {"order_id": "A1"}})", R"({"content": {"order_id": "A1", "extinfo": null}})",
                           R"({"content": {"order_id": "A1", "extinfo": "not an object"}})"}) {
    auto order = payService()->convertCouponsObject(nlohmann::json::parse(text));
    // The order still gets a summary object, so its fields can be read without a null check. That
    // doesn't hold for store_info, which stays null when it isn't sent.
    ASSERT_TRUE(order && order->extinfo) << text;
    EXPECT_EQ(order->order_id, "A1");
    EXPECT_FALSE(order->extinfo->order_title || order->extinfo->item_root_id) << text;
    EXPECT_FALSE(order->coupons_type) << text;
    EXPECT_TRUE(order->items_list.empty());
    EXPECT_FALSE(order->store_info);
  }
}

TEST(GroupDealOrderRecords, AVouchersStateNumberReadsAsItsTextAndItsCodeAsSent) {
  // States and texts are paired by index. 3 and 5 are included because they have no text and must
  // give an empty one.
  const int states[] = {0, 1, 2, 3, 4, 5, 8};
  const char* texts[] = {"已下单", "未消费", "已消费", "", "退款中", "", "已退款"};
  nlohmann::json codes = nlohmann::json::array();
  // The state is built into the code, so state 8 belongs to code 80230008 and a mix-up between
  // rows would show.
  for (int state : states) codes.push_back({{"consume_secret", 80230000 + state}, {"instance_status", state}});
  codes[1]["consume_secret"] = "0823A001";  // a code sent as text, with a leading zero
  // The outer braces make an array of one shop group, which becomes one section holding all seven
  // codes.
  const auto sections = payService()->convertMyCouponsGroupWith(
      {{{"store_name", "甲店"}, {"coupons_name", "法式"}, {"coupons_list", codes}}});
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_EQ(sections[0]->coupons_list.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    // The section holds its codes under a more general type, so each is cast back before its
    // fields are read.
    auto code = std::dynamic_pointer_cast<consumeItem>(sections[0]->coupons_list[i]);
    ASSERT_TRUE(code);
    EXPECT_EQ(VZMyCouponsTableViewCell::stateText(code->instance_status), texts[i]) << i;
    EXPECT_EQ(code->consume_secret, i == 1 ? "0823A001" : std::to_string(80230000 + states[i])) << i;
  }
}

}  // namespace
