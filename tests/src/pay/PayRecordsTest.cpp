/*
 * Feeds hand-written JSON to the pay service's conversion methods and checks the records they
 * build, first through direct calls and at the end through requests answered by a local test
 * service. What a field ends up holding depends on the form of the value: amounts in yuan become
 * integers in fen, and some text fields tell a missing key from a JSON null. List entries of the
 * wrong type are skipped without failing the rest of the list. The last test starts five requests
 * without waiting in between and checks their records once the answers are in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "pay/VZPayService.h"
#include "service/orders/VZBalanceDetailsItem.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZOrderItem.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/orders/consumeItem.h"
#include "service/orders/couponContentItem.h"
#include "service/orders/listOrderItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/ServiceFixture.h"
#include "support/TextMeasuring.h"

namespace {

using nlohmann::json;

// Returns a new, initialised service on each call. A test that needs several calls on one instance
// has to keep the pointer, as some tests below do.
std::shared_ptr<VZPayService> payService() {
  auto s = kit::make<VZPayService>();
  s->init();
  return s;
}

TEST(PayRecords, AGroupDealOrderComesClearedWithItsSummaryVouchersAndShop) {
  // The amounts come in three forms: the text "20.05" becomes 2005, the number 5 becomes 500, and
  // null leaves the field unset instead of zero. The type is given twice, as coupons_type 9 on the
  // order and as items_support_type 1 in extinfo, so the result shows which of the two wins.
  const json response = json::parse(R"({"code": 1, "content": {
      "order_id": 1024, "order_title": "法式套餐", "order_price": "20.05", "red_price": 5, "paying_price": null,
      "pay_party": "alipay", "mobilephone": "13800000000", "user_id": 9, "total_items_num": 2,
      "store_phone_first": null, "coupons_type": 9, "reds": [{"red_id": 1}],
      "extinfo": {"order_title": "法式", "items_support_type": 1, "item_root_id": 31, "order_image": null},
      "items_list": [{"consume_secret": 5550001, "item_status": 1, "item_type": "coupons", "item_root_id": null},
                     "not a voucher"],
      "store_info": {"store_id": 7, "store_name": "甲店"}}})");
  auto order = payService()->convertCouponsObject(response);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->order_id, "1024");  // a number keeps its text form
  EXPECT_EQ(order->order_price, 2005);
  EXPECT_EQ(order->red_price, 500);
  EXPECT_FALSE(order->paying_price);
  EXPECT_FALSE(order->store_phone_first);
  EXPECT_EQ(order->coupons_type, 1);  // from the summary, not the order's own key
  EXPECT_EQ(order->pay_party, "alipay");
  ASSERT_TRUE(order->reds);
  // The red packets stay raw JSON in the record, so they are indexed as JSON and not through a
  // typed item.
  EXPECT_EQ((*order->reds)[0]["red_id"], 1);
  ASSERT_TRUE(order->extinfo);
  EXPECT_EQ(order->extinfo->order_title, "法式");
  EXPECT_EQ(order->extinfo->item_root_id, 31);
  EXPECT_FALSE(order->extinfo->order_image);
  // Two entries went in, an object and a plain string. The string yields no voucher, not even an
  // empty one, so the size is 1. ASSERT guards the indexing on the next line.
  ASSERT_EQ(order->items_list.size(), 1u);
  EXPECT_EQ(order->items_list[0]->consume_secret, "5550001");
  EXPECT_FALSE(order->items_list[0]->item_root_id);
  ASSERT_TRUE(order->store_info);
  EXPECT_EQ(order->store_info->store_name, "甲店");

  // No content: a record with empty fields and an empty summary.
  auto empty = payService()->convertCouponsObject({{"code", 1}});
  // The summary object exists even when the answer had no content, so code that reads through
  // extinfo finds unset fields and not a null pointer.
  ASSERT_TRUE(empty && empty->extinfo);
  EXPECT_FALSE(empty->order_id || empty->extinfo->order_title);
  EXPECT_TRUE(empty->items_list.empty());
}

TEST(PayRecords, DealListsShareTheirShopAndKeepTextForms) {
  auto pay = payService();
  auto deals = pay->convertObject(json::parse(R"({"code": 1, "content": {
      "store_info": {"store_id": 7, "store_image_meta_id": "m7"},
      "coupons_list": [{"id": 1, "refund_instance_amount": 0}, {"id": 2}, {"id": 3, "extinfo": {"description": "d"}}]}})"));
  ASSERT_EQ(deals.size(), 3u);
  // These compare pointers, not values: the shop is parsed once and the deals point to the same
  // object, so a change made through one deal shows in the others.
  EXPECT_EQ(deals[0]->store_info, deals[1]->store_info);
  EXPECT_EQ(deals[1]->store_info, deals[2]->store_info);
  // The answer's store_image_meta_id lands in store_image_id.
  EXPECT_EQ(deals[0]->store_info->store_image_id, "m7");
  EXPECT_EQ(deals[0]->refund_instance_amount, "0");
  // A missing key gives the text "(null)", while the number 0 in the first deal gives "0". Code
  // that shows this field has to tell the two apart by text, as it is not unset.
  EXPECT_EQ(deals[1]->refund_instance_amount, "(null)");
  EXPECT_EQ(deals[2]->des, "d");

  auto groups = pay->convertMyCouponsGroupWith(json::parse(R"([
      {"store_name": null, "coupons_name": "套餐", "store_type": 1,
       "coupons_list": [{"consume_secret": 5550001}, {"consume_secret": 5550002, "instance_status": 2}]},
      {"coupons_name": 12}])"));
  ASSERT_EQ(groups.size(), 2u);
  // A JSON null becomes "<null>", unlike the missing key of the second group below, which becomes
  // "(null)".
  EXPECT_EQ(groups[0]->store_info->store_name, "<null>");
  EXPECT_EQ(groups[0]->store_info->store_type, 1);
  ASSERT_EQ(groups[0]->coupons_list.size(), 2u);
  // The list holds its entries by a base type, so the cast is needed to reach instance_status. A
  // wrong entry type would give a null pointer here.
  EXPECT_EQ(std::dynamic_pointer_cast<consumeItem>(groups[0]->coupons_list[0])->instance_status, "(null)");
  EXPECT_EQ(std::dynamic_pointer_cast<consumeItem>(groups[0]->coupons_list[1])->instance_status, "2");
  EXPECT_EQ(groups[1]->store_info->store_name, "(null)");
  EXPECT_EQ(groups[1]->coupons_name, "12");
  EXPECT_TRUE(groups[1]->coupons_list.empty());
}

TEST(PayRecords, TheDealListingReadsItsTypeAsAnIntegerAndGivesGroupedRowHeights) {
  // Declared before the parsing and kept until the end of the test, so that text is measured the
  // same way for both row heights compared below.
  lqtest::FixedTextMeasuring fixed;
  json content = json::parse(R"({"content_type": "1", "store_list": [
      {"store_id": 7, "store_name": "甲店", "coupons_list": [
          {"id": 1, "coupons_name": "短", "support_red_packet": 1, "extinfo": null},
          {"id": 2, "support_red_packet": 0}]},
      {"store_id": 8}]})");
  std::string longName;
  // Twenty-five rounds of two characters make a name of 50 characters, long enough to need more
  // than one line.
  for (int i = 0; i < 25; ++i) longName += "很长";
  content["store_list"][0]["coupons_list"][1]["coupons_name"] = longName;
  auto page = couponContentItem::fromContent(content);
  EXPECT_EQ(page->content_type, 1);
  // The page's entries are shops, and the deals sit one level down in each shop's own
  // coupons_list. Shop 8 has no such key and ends up with an empty list.
  ASSERT_EQ(page->coupons.size(), 2u);
  const auto& deals = page->coupons[0]->coupons_list;
  ASSERT_EQ(deals.size(), 2u);
  auto first = std::dynamic_pointer_cast<VZCouponsItem>(deals[0]);
  auto second = std::dynamic_pointer_cast<VZCouponsItem>(deals[1]);
  EXPECT_EQ(first->support_red_packet, 1);
  EXPECT_EQ(second->support_red_packet, 0);
  // For these fields a missing key and the null extinfo both leave the value unset; no "(null)"
  // text is put in.
  EXPECT_FALSE(first->coupons_cover || first->des || first->use_rule || first->operator_id);
  // A short name keeps the least height (93 + 9); a long one wraps to more lines in 12-point type.
  EXPECT_DOUBLE_EQ(first->rowHeight, 102);
  EXPECT_GT(second->rowHeight, first->rowHeight);
  EXPECT_TRUE(page->coupons[1]->coupons_list.empty());

  // The flat form carries the shop inside each deal, under "store" and not "store_info". The bare
  // 5 is not an object and is dropped, leaving one deal.
  auto flat = payService()->getCouponsItem2(json::parse(R"([{"id": 4, "store": {"store_id": 9}}, 5])"));
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat[0]->coupons_id, 4);
  EXPECT_EQ(flat[0]->store_info->store_id, 9);
}

TEST(PayRecords, BookingOrdersSkipWhatCannotBeReadAndOrderRecordsTakeTheirKeys) {
  auto pay = payService();
  auto orders = pay->convertToUserOrderItem(
      json::parse(R"([{"store_id": 7, "store_name": "甲"}, "unreadable", {"store_id": 8}])"));
  // The unreadable middle entry leaves no gap: shop 8 moves up to index 1, so an index in the
  // result need not match the index in the answer.
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]->store_id, 7);
  EXPECT_EQ(orders[1]->store_id, 8);

  auto records = pay->convertToUserOrder(json::parse(R"([{
      "id": 55, "status": 2, "order_id": 1024, "store_id": 7, "store_latitude": 31.5, "store_phone_first": null,
      "goods_price": "88.8", "goods_title": "猫眼", "goods_sort_list": ["a"],
      "extinfo": {"username": "小红", "mobile_phone": "13800000000", "subscribe_time": "2026-12-20 10:00"},
      "goods_image_list_with_meta": [{"imageid": "i1", "width": 300, "height": 400}]}])"));
  ASSERT_EQ(records.size(), 1u);
  const auto& r = *records[0];
  // Name and time come from extinfo, not from the top level of the record.
  EXPECT_EQ(r.orderName, "小红");
  EXPECT_EQ(r.orderTime, "2026-12-20 10:00");
  // The two ids are easy to swap: the answer's id (55) goes to orderId, while its order_id (1024)
  // goes to orderNumberId.
  EXPECT_EQ(r.orderId, "55");
  EXPECT_EQ(r.orderStatus, "2");
  EXPECT_EQ(r.orderNumberId, "1024");
  EXPECT_EQ(r.orderStoreId, "7");
  EXPECT_EQ(r.orderStoreLatitude, "31.5");
  EXPECT_EQ(r.orderStoreShopPhone, "<null>");
  EXPECT_EQ(r.orderStoreShopSecondPhone, "(null)");
  // The text "88.8" has a single decimal and still becomes 8880 fen, so the conversion scales the
  // value and does not just drop the point.
  EXPECT_EQ(r.orderPrice, 8880);
  EXPECT_EQ(r.orderGoodsName, "猫眼");
  ASSERT_TRUE(r.orderTagList);
  EXPECT_EQ(*r.orderTagList, json::array({"a"}));
  ASSERT_EQ(r.orderGoodsImageArray.size(), 1u);
  EXPECT_EQ(r.orderGoodsImageArray[0]->imageid(), "i1");
  EXPECT_EQ(r.orderGoodsImageArray[0]->width, 300);
}

class PayAnswers : public svc::ServiceTest {};

// The paths are registered before any request starts, so each of the five finds its answer
// waiting.
TEST_F(PayAnswers, TheModelAnswersReachTheCallerAsRecords) {
  service.onJson("secure/api/add_to_order", R"({"code": 1, "content": {"order_id": "B7", "order_price": "10.05",
      "red_price": 5, "pay_time_left": 900, "items_list": [{"item_id": 77}]}})");
  service.onJson("mapi/get_subscribe_info", R"({"code": 1, "content": {"order_id": "B7", "goods_title": "猫眼",
      "goods_price": 10.05, "save_pay": 5, "last_pay_time": 65}})");
  service.onJson("mapi/recharge_by_gift_card_code", R"({"code": 1, "content": {"id": 3, "gcard_value": 100}})");
  service.onJson("secure/api/finance/log/user", R"({"code": 1, "content": {"listdata": [
      {"id": 1, "income": 12345, "title": "充值"}, {"id": 2, "expenditure": 505}]}})");
  service.onJson("mapi/get_gift_card_list", R"({"code": 1, "content": [{"id": 1}, {"id": 2}]})");
  auto pay = payService();
  std::shared_ptr<VZSubscribeOrderPayInfo> info;
  std::shared_ptr<VZSubscribeDetailItem> detail;
  std::shared_ptr<VZRechargebleCardItem> card;
  VZPayService::FinanceLog log;
  VZPayService::CardList cards;
  // Counts the success blocks that have run. The blocks capture this and the result variables by
  // reference, so the test has to stay in scope until the answers are in.
  int arrived = 0;
  pay->addGoodsToOrder(
      {{"goods_list", "subscribe_3_1"}}, [&](const std::string&, const auto& r) { info = r, ++arrived; }, nullptr);
  // The temporary pointer is gone at the end of the statement while the answer is still to come.
  // The test expects the success block to run all the same, so a caller need not hold on to the
  // service.
  payService()->getMyOrderDetail(
      {{"subscribe_id", "77"}}, [&](const std::string&, const auto& r) { detail = r, ++arrived; }, nullptr);
  payService()->rechargeByCardCode(
      {{"secret_code", "X"}}, [&](const std::string&, const auto& r) { card = r, ++arrived; }, nullptr);
  payService()->getUserFinanceLogWith(
      nullptr, false, [&](const std::string&, const auto& r) { log = r, ++arrived; }, nullptr);
  payService()->getCardList(
      nullptr, false, [&](const std::string&, const auto& r) { cards = r, ++arrived; }, nullptr);
  // Stops as soon as the fifth block has run. A request that failed would leave the count below 5
  // and end the test here, before a null record is read.
  ASSERT_TRUE(lqtest::runUntil([&] { return arrived == 5; }, 10));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->order_id, "B7");
  EXPECT_EQ(info->order_price, 1005);
  // The remaining time is passed on unscaled; only the amounts beside it are multiplied by 100.
  EXPECT_EQ(info->pay_time_left, 900);
  ASSERT_EQ(info->items_list.size(), 1u);
  EXPECT_EQ(info->items_list[0]->item_id, 77);
  ASSERT_TRUE(detail);
  // The price came as the JSON number 10.05 here and as the text "10.05" in the order above; both
  // give 1005.
  EXPECT_EQ(detail->goods_price, 1005);
  EXPECT_EQ(detail->save_pay, 500);
  EXPECT_EQ(detail->last_pay_time, 65);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->gcard_id, 3);
  EXPECT_EQ(card->gcard_value, 10000);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]->financeLog_id, 1);
  EXPECT_EQ(log[0]->income, 12345);  // the log travels in fen already
  EXPECT_EQ(log[1]->expenditure, 505);
  EXPECT_EQ(cards.size(), 2u);
}

}  // namespace
