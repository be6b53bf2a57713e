/*
 * Checks how the server's differing JSON shapes for group deals become VZCouponsItem records, and
 * how high a deal's row is. couponContentItem picks a flat or a shop-grouped list by content_type,
 * while storeDeals, orderRecord, codesSection and adoptDetail each read a shape of their own. The
 * paths do not copy the same keys, so each test pins what its path takes, renames or leaves out.
 * Prices arrive in yuan, as numbers or text, and are kept in fen; a JSON null ends up as an absent
 * value. Tests that check heights first put a fixed text measurer in place.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kit/text/Text.h"
#include "lq/data/Model.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/orders/couponContentItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/TextMeasuring.h"

namespace {

using nlohmann::json;

// Repeats a whole string because a CJK character takes several bytes in UTF-8, so std::string's
// own repeat of a single char would not do. A count of 0 gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// With the fixed measurer a CJK character is twice the font size wide and a line 1.2 × the size
// (rounded up): 13 characters a line of 17 points at size 14, 16 a line of 15 points at size 12.
TEST(CouponsItemRowHeight, FollowsTheMeasuredNameInBothModes) {
  // Works just by existing, so it has to stay in scope while heights are computed.
  lqtest::FixedTextMeasuring measuring;
  // The heights come to 47 + 17 a line, or 67 + 15 compact, and at least 102. Twenty characters
  // take 2 lines either way, 81 or 97, and are raised to 102. Seventy-two take 6 lines: 102 + 47 =
  // 149. Fifty-four compact take 4: 60 + 67 = 127. Eighty uncut would need 7 lines and give 166,
  // or 5 compact and 142, so these rows show the cut.
  struct Row {
    int characters;
    bool compact;
    double height;
  } rows[] = {
      {0, false, 102},  {0, true, 102},   // no name
      {20, false, 102}, {20, true, 102},  // short names are raised to the floor
      {40, false, 115}, {40, true, 112},  // 4 lines = 68 → 106 + 9; 3 lines = 45 → 103 + 9
      {72, false, 149}, {54, true, 127},  // the longest measured names: 6 and 4 lines
      {80, false, 149}, {80, true, 127},  // longer names are measured on their first 72 or 54
  };
  for (const auto& row : rows) {
    VZCouponsItem deal;
    // For 0 characters the name stays unset, so those rows cover a missing name and not an empty
    // one.
    if (row.characters > 0) deal.coupons_name = repeat("美", row.characters);
    EXPECT_DOUBLE_EQ(deal.getRowHeight(row.compact), row.height)
        << row.characters << " characters, compact " << row.compact;
  }
  VZCouponsItem missing;
  EXPECT_DOUBLE_EQ(missing.getRowHeight(false), 102);
}

TEST(CouponsItemFill, FlatListDealsTakeTheirIdAndExtraInformationWithPricesInFen) {
  lqtest::FixedTextMeasuring measuring;
  const json content = {
      {"content_type", 2},
      {"coupons_list",
       {{{"id", 31},
         {"coupons_name", "法式美甲套餐"},
         {"real_price", 19.9},
         {"market_price", "35"},
         {"coupons_stock", nullptr},
         {"store", {{"store_id", 7}, {"store_name", "甲店"}}},
         {"store_info", {{"store_id", 8}, {"store_name", "乙店"}}},
         {"extinfo", {{"coupons_cover", "c31"}, {"description", "说明"}, {"use_rule", "规则"}, {"remark", "备注"}}}},
        "not a deal"}}};
  auto page = couponContentItem::fromContent(content);
  ASSERT_EQ(page->content_type, 2);
  // The list has two entries, but the string is no object and is dropped instead of becoming an
  // empty deal.
  ASSERT_EQ(page->coupons.size(), 1u);
  const auto& deal = *page->coupons[0];
  EXPECT_EQ(deal.coupons_id, 31);
  // A number and a text price are both read: 19.9 yuan becomes 1990 fen and "35" becomes 3500.
  EXPECT_EQ(deal.real_price, 1990);
  EXPECT_EQ(deal.market_price, 3500);
  EXPECT_FALSE(deal.coupons_stock);
  // The cover, rules and remark come out of the nested extinfo, and its "description" lands in
  // des.
  EXPECT_EQ(deal.coupons_cover, "c31");
  EXPECT_EQ(deal.des, "说明");
  EXPECT_EQ(deal.use_rule, "规则");
  EXPECT_EQ(deal.remark, "备注");
  ASSERT_TRUE(deal.store_info);
  EXPECT_EQ(deal.store_info->store_id, 7);  // the list's shop is its "store"
  // The six characters of the name fit on one line, so the row keeps the lowest height.
  EXPECT_DOUBLE_EQ(deal.rowHeight, 102);
}

TEST(CouponsItemFill, ListGroupedByShopGivesOneSectionPerShopWithNullsCleared) {
  lqtest::FixedTextMeasuring measuring;
  const json content = {{"content_type", 1},
                        {"store_list",
                         {{{"store_id", 7},
                           {"store_name", "甲店"},
                           {"coupons_list",
                            {{{"id", 31},
                              {"coupons_name", repeat("美", 40)},
                              {"real_price", "12.345"},
                              {"market_price", 40},
                              {"festival_available", 0},
                              {"buy_num_limit", nullptr},
                              {"coupons_stock", 0},
                              {"valid_period_end", nullptr},
                              {"remark", "not copied by this path"},
                              {"extinfo", {{"coupons_cover", "c31"}, {"description", "说明"}, {"remark", "不复制"}}}},
                             {{"id", 32}}}}},
                          {{"store_id", 8}, {"store_name", "乙店"}}}}};
  auto page = couponContentItem::fromContent(content);
  ASSERT_EQ(page->content_type, 1);
  // In the grouped list an entry of coupons is a shop's section, with the shop in store_info and
  // its deals in coupons_list.
  ASSERT_EQ(page->coupons.size(), 2u);
  const auto& first = *page->coupons[0];
  ASSERT_TRUE(first.store_info);
  EXPECT_EQ(first.store_info->store_name, "甲店");
  ASSERT_EQ(first.coupons_list.size(), 2u);
  EXPECT_DOUBLE_EQ(first.rowHeight, 102);
  auto deal = std::dynamic_pointer_cast<VZCouponsItem>(first.coupons_list[0]);
  ASSERT_TRUE(deal);
  EXPECT_EQ(deal->coupons_id, 31);
  EXPECT_EQ(deal->real_price, 1235);  // half away from zero at the cent
  EXPECT_EQ(deal->market_price, 4000);
  // A zero is a real value and is kept. The null keys below become absent, so callers can tell
  // "none left" from "not given".
  EXPECT_EQ(deal->festival_available, 0);
  EXPECT_EQ(deal->coupons_stock, 0);
  EXPECT_FALSE(deal->buy_num_limit);
  EXPECT_FALSE(deal->valid_period_end);
  // The remark stands in the deal and in its extinfo, yet this path takes neither, unlike the flat
  // list above. The cover and the description are still taken from extinfo.
  EXPECT_FALSE(deal->remark);
  EXPECT_EQ(deal->coupons_cover, "c31");
  EXPECT_EQ(deal->des, "说明");
  EXPECT_DOUBLE_EQ(deal->rowHeight, 112);  // compact: 40 characters in 3 lines
  // A shop without deals still makes a section, with no deals.
  const auto& second = *page->coupons[1];
  ASSERT_TRUE(second.store_info);
  EXPECT_EQ(second.store_info->store_name, "乙店");
  EXPECT_TRUE(second.coupons_list.empty());
}

TEST(CouponsItemFill, OtherContentTypesGiveAnEmptyList) {
  // The cases are an unknown number, no type at all, a null content and a type that is not a
  // number. In each one content_type is left absent, so even the 3 is not passed on, and deals
  // that are present are not read.
  for (const json& content : {json{{"content_type", 3}, {"coupons_list", {{{"id", 1}}}}},
                              json{{"coupons_list", {{{"id", 1}}}}}, json(nullptr), json{{"content_type", "two"}}}) {
    auto page = couponContentItem::fromContent(content);
    EXPECT_FALSE(page->content_type) << content.dump();
    EXPECT_TRUE(page->coupons.empty()) << content.dump();
  }
}

TEST(CouponsItemFill, ShopDealsShareOneShopRecordFilledKeyByKey) {
  const json content = {{"store_info",
                         {{"store_id", 7},
                          {"store_name", "甲店"},
                          {"store_image_meta_id", "m7"},
                          {"store_phone_first", nullptr},
                          {"store_type", 0}}},
                        {"coupons_list",
                         {{{"id", 31},
                           {"coupons_name", "套餐"},
                           {"real_price", 88},
                           {"refund_instance_amount", 2},
                           {"extinfo", {{"reject_reason", "无"}, {"remark", "备注"}}}},
                          {{"id", 32}, {"real_price", nullptr}}}}};
  auto deals = VZCouponsItem::storeDeals(content);
  ASSERT_EQ(deals.size(), 2u);
  ASSERT_TRUE(deals[0]->store_info);
  // Compares pointers: both deals hold the same shop object, so a change made through one is seen
  // through the other.
  EXPECT_EQ(deals[0]->store_info, deals[1]->store_info);
  // The shop's picture arrives under store_image_meta_id and is kept under another name.
  EXPECT_EQ(deals[0]->store_info->store_image_id, "m7");
  EXPECT_FALSE(deals[0]->store_info->store_phone_first);
  EXPECT_EQ(deals[0]->coupons_id, 31);
  EXPECT_EQ(deals[0]->real_price, 8800);
  // This field is text, so the number 2 is turned into "2".
  EXPECT_EQ(deals[0]->refund_instance_amount, "2");
  EXPECT_EQ(deals[0]->reject_reason, "无");
  EXPECT_EQ(deals[0]->remark, "备注");
  // A null price stays absent and does not turn into a price of 0.
  EXPECT_FALSE(deals[1]->real_price);
}

TEST(CouponsItemFill, OrderRecordsReadAsTheirDeal) {
  // An order uses names of its own, which are mapped onto the deal's fields: title to name, image
  // to cover, total_items_num to used_instance_amount, total_sold_num to buy_instance_amount and
  // items_support_type to coupons_type.
  auto order = VZCouponsItem::orderRecord({{"id", 900},
                                           {"order_id", "A100"},
                                           {"order_title", "Manicure set"},
                                           {"order_price", 25},
                                           {"order_image", "o1"},
                                           {"total_items_num", 3},
                                           {"total_sold_num", 12},
                                           {"items_support_type", 1},
                                           {"red_price", "5.5"},
                                           {"pay_price", "10"},
                                           {"store_list", {7, 8}}});
  EXPECT_EQ(order->coupons_name, "Manicure set");
  EXPECT_EQ(order->real_price, 2500);
  EXPECT_EQ(order->coupons_cover, "o1");
  EXPECT_EQ(order->used_instance_amount, 3);
  EXPECT_EQ(order->buy_instance_amount, 12);
  EXPECT_EQ(order->coupons_type, 1);
  EXPECT_EQ(order->red_price, 550);
  EXPECT_EQ(order->pay_price, 1000);
  // The shop ids arrive as numbers and are kept as text.
  EXPECT_EQ(order->store_list, (std::vector<std::string>{"7", "8"}));
  EXPECT_FALSE(order->coupons_id);  // the order's own id is not a deal id
}

TEST(CouponsItemFill, DealPageAdoptsItsIdAndExtraInformation) {
  VZCouponsItem deal;
  // Filling by name copies only keys that match a field, so "id" does not reach coupons_id and
  // extinfo is not spread out yet. adoptDetail does both and therefore has to run after the fill.
  lq::fillByName(deal, {{"id", 31}, {"extinfo", {{"coupons_cover", "c31"}, {"remark", "备注"}, {"use_rule", "规则"}}}});
  EXPECT_FALSE(deal.coupons_id);
  deal.adoptDetail();
  EXPECT_EQ(deal.coupons_id, 31);
  EXPECT_EQ(deal.coupons_cover, "c31");
  EXPECT_EQ(deal.remark, "备注");
  EXPECT_EQ(deal.use_rule, "规则");
}

TEST(CouponsItemFill, CodesSectionHoldsTheShopNameAndCodes) {
  auto section = VZCouponsItem::codesSection(
      {{"store_name", 123},
       {"coupons_name", "套餐"},
       {"coupons_list", {{{"consume_secret", 55501234}, {"instance_status", 1}}, {{"consume_secret", nullptr}}}}});
  ASSERT_TRUE(section->store_info);
  // A numeric shop name is read as text.
  EXPECT_EQ(section->store_info->store_name, "123");
  EXPECT_FALSE(section->store_info->store_type);
  EXPECT_EQ(section->coupons_name, "套餐");
  ASSERT_EQ(section->coupons_list.size(), 2u);
  // coupons_list can hold different kinds of record, deals in the grouped list and codes here, so
  // the cast is what proves the kind.
  auto code = std::dynamic_pointer_cast<consumeItem>(section->coupons_list[0]);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->consume_secret, "55501234");
  EXPECT_EQ(code->instance_status, "1");
  // A code without a secret keeps its place in the list, which is why the size above is 2.
  EXPECT_FALSE(std::dynamic_pointer_cast<consumeItem>(section->coupons_list[1])->consume_secret);
}

}  // namespace
