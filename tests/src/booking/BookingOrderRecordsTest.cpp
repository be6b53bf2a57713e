// The booking order records as mapped from hand-written answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pay/VZPayService.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"

using json = nlohmann::json;

namespace {

TEST(BookingOrderRecords, PayInfoReadsModeIntoModeStatusAndNullsFollowTheirKinds) {
  // Both "mode" and "mode_status" are sent, with different values, to show which one the
  // mode_status field takes. The unknown key must not spoil the record.
  auto pay = VZSubscribeOrderPayInfo::fromJSON(json::parse(R"({
      "mode": 2, "mode_status": 5, "order_id": "LQP1001", "user_id": 9, "order_price": "20.05",
      "red_price": 5, "pay_time_left": null, "status": null, "evalution": null, "payed_twice": true,
      "buy_num_limit": 3, "valid_period_end": "2026-12-31", "unknown": [1],
      "items_list": [{"item_id": 70002, "item_type": "subscribe", "buy_num_limit": "1"}, {"item_id": 70003}]})"));
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->mode_status, 2);
  EXPECT_EQ(pay->order_id, "LQP1001");
  EXPECT_EQ(pay->user_id, 9);
  // Prices are held as whole hundredths, whether they come as text or as a number: "20.05" becomes
  // 2005 and 5 becomes 500.
  EXPECT_EQ(pay->order_price, 2005);
  EXPECT_EQ(pay->red_price, 500);
  // A null leaves an optional field without a value but sets the plain number status to 0. A key
  // that is absent, such as total_price below, also leaves its optional empty.
  EXPECT_FALSE(pay->pay_time_left);
  EXPECT_EQ(pay->status, 0);
  EXPECT_FALSE(pay->evalution);
  EXPECT_TRUE(pay->payed_twice);
  EXPECT_EQ(pay->buy_num_limit, 3);
  EXPECT_EQ(pay->valid_period_end, "2026-12-31");
  EXPECT_FALSE(pay->total_price);
  ASSERT_EQ(pay->items_list.size(), 2u);  // in the answer's order; the first is the booking
  EXPECT_EQ(pay->items_list[0]->item_id, 70002);
  EXPECT_EQ(pay->items_list[0]->item_type, "subscribe");
  // The same key has two kinds: a number on the order itself, a text on each of its items.
  EXPECT_EQ(pay->items_list[0]->buy_num_limit, "1");
  EXPECT_EQ(pay->items_list[1]->item_id, 70003);

  // No record at all is made from something that is not an object, nor from one whose status is a
  // text where a number is declared.
  EXPECT_FALSE(VZSubscribeOrderPayInfo::fromJSON(json::array()));
  EXPECT_FALSE(VZSubscribeOrderPayInfo::fromJSON(json{{"status", "2"}}));
}

TEST(BookingOrderRecords, OrderReadsIdIntoSubscribeIdWithItsNestedRecords) {
  auto order = VZSubscribeOrderInfo::fromJSON(json::parse(R"({
      "id": 88, "subscribe_id": 5, "order_id": 1024, "user_id": "501", "mode": 2, "store_type": null,
      "goods_id": "31", "goods_price": "88.8", "store_latitude": 31.5, "goods_sort_list": ["a", 1],
      "store_phone_first": "021-1", "store_phone_second": null, "goods_red_status": 1,
      "order_info": {"mode": 1, "order_id": "LQP1", "items_list": [{"item_id": 88}]},
      "extinfo": {"guest_username": "小红", "subscribe_address": "望京SOHO", "user_description": "短甲"},
      "goods_info": {"description": "猫眼"},
      "goods_image_list_with_meta": [{"imageid": "i1", "width": 300, "height": 400}]})"));
  ASSERT_TRUE(order);
  // The record's subscribe_id comes from "id"; the 5 sent under "subscribe_id" is not used.
  EXPECT_EQ(order->subscribe_id, 88);
  EXPECT_EQ(order->order_id, 1024);
  EXPECT_EQ(order->user_id, "501");
  EXPECT_EQ(order->mode, 2);
  EXPECT_EQ(order->store_type, 0);
  EXPECT_EQ(order->goods_id, "31");
  // The price rule of the pay information holds here too: "88.8" has one decimal and still gives
  // 8880.
  EXPECT_EQ(order->goods_price, 8880);
  EXPECT_DOUBLE_EQ(order->store_latitude.value_or(0), 31.5);
  ASSERT_TRUE(order->goods_sort_list);
  // Kept as raw json, so a list that mixes texts and numbers survives unchanged.
  EXPECT_EQ(*order->goods_sort_list, json::array({"a", 1}));
  EXPECT_EQ(order->store_phone_first, "021-1");
  EXPECT_FALSE(order->store_phone_second);
  EXPECT_TRUE(order->goods_red_status);
  ASSERT_TRUE(order->order_info);
  // The nested record follows its own mapping: its "mode" of 1 goes into mode_status, while the
  // order around it keeps its mode of 2.
  EXPECT_EQ(order->order_info->mode_status, 1);
  EXPECT_EQ(order->order_info->order_id, "LQP1");
  ASSERT_TRUE(order->extinfo);
  EXPECT_EQ(order->extinfo->guest_username, "小红");
  EXPECT_EQ(order->extinfo->subscribe_address, "望京SOHO");
  ASSERT_TRUE(order->goods_info);
  ASSERT_EQ(order->goods_image_list_with_meta.size(), 1u);
  EXPECT_EQ(order->goods_image_list_with_meta[0]->width, 300);
}

TEST(BookingOrderRecords, AValueOfTheWrongKindMakesNoRecordAndTheListLeavesItOut) {
  // Each element has a single wrong value, so a record that is made after all points to the one
  // kind that was let through. A fault inside a nested record makes the whole order fail, not just
  // that part.
  const json wrong[] = {
      {{"order_id", "12"}},                    // a text where a number is declared
      {{"store_id", "7"}},                     //
      {{"goods_id", 31}},                      // a number where a text is declared
      {{"order_info", {{"status", "paid"}}}},  // inside the pay information
      {{"extinfo", {{"username", 5}}}},        // inside the booker's part
      {{"order_info", "LQP1"}},                // a text where a record is declared
  };
  for (const auto& element : wrong) EXPECT_FALSE(VZSubscribeOrderInfo::fromJSON(element)) << element.dump();

  auto pay = kit::make<VZPayService>();
  pay->init();
  // The second order has a text as its order_id and is left out. The others keep their sequence
  // and close up, so id 3 moves from position 2 to position 1.
  auto orders = pay->convertToUserOrderItem(json::parse(R"([
      {"id": 1, "order_id": 11}, {"id": 2, "order_id": "12"}, {"id": 3, "order_id": 13}])"));
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]->subscribe_id, 1);
  EXPECT_EQ(orders[1]->subscribe_id, 3);
}

}  // namespace
