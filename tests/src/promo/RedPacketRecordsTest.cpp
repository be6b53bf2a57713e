/*
 * Checks how JSON turns into record objects through the converters of VZPayService and the generic
 * mapper. The main test is a table: each row names a reading and a packet, the packet is read into
 * one record, the record is flattened to a map of texts, and the fields the row lists are
 * compared. The other tests call a converter or the mapper directly and look at single fields,
 * mostly at how nulls, missing keys, wrong types and unlisted keys end up. The two sample packets
 * are constants shared by the rows, so the rows do not depend on their order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/core/Make.h"
#include "pay/VZPayService.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;

// The dash stands for an empty optional and so stays apart from "<null>" and "(null)", which are
// real texts that some readings store in a field.
std::string shown(const std::optional<std::string>& t) {
  return t ? *t : "-";
}
// A stored 0 prints as "0" and only an empty optional as "-", so a row can tell a zero from a
// field that was never filled.
std::string shown(const std::optional<int64_t>& n) {
  return n ? std::to_string(*n) : "-";
}

// Every field of a packet as a text, "-" for an empty one.
Fields fieldsOf(const VZRedPacketItem& r) {
  // red_type and isSelectRed cannot be empty, so they have no dash: unfilled they show as "0" and
  // "NO". A shop is reduced to the text of its id, so a row sees which shop was read but none of
  // its other fields.
  return {{"red_code", shown(r.red_code)},
          {"red_value_type", shown(r.red_value_type)},
          {"red_type", std::to_string(r.red_type)},
          {"red_statement", shown(r.red_statement)},
          {"red_store_id", shown(r.red_store_id)},
          {"red_value", shown(r.red_value)},
          {"red_name", shown(r.red_name)},
          {"red_start", shown(r.red_start)},
          {"create_time", shown(r.create_time)},
          {"red_end", shown(r.red_end)},
          {"red_total_num", shown(r.red_total_num)},
          {"red_id", shown(r.red_id)},
          {"red_root_id", shown(r.red_root_id)},
          {"red_status", shown(r.red_status)},
          {"display", shown(r.display)},
          {"show_red", shown(r.show_red)},
          {"store_info", r.store_info ? r.store_info->storeIdText() : "-"},
          {"red_min_order_val", shown(r.red_min_order_val)},
          {"red_max_get_num", shown(r.red_max_get_num)},
          {"red_channel", shown(r.red_channel)},
          {"red_obtained_num", shown(r.red_obtained_num)},
          {"red_cumu_value", shown(r.red_cumu_value)},
          {"red_used_num", shown(r.red_used_num)},
          {"red_remain_num", shown(r.red_remain_num)},
          {"has_obtained", shown(r.has_obtained)},
          {"isSelectRed", r.isSelectRed ? "YES" : "NO"}};
}

// Selects how a row's packet is read. The same JSON gives different records: the red_min_order_val
// of kWithExtra comes out as 50 from Detail and ShopList, but as 20 from UserList and Mapper.
enum class Reading { Detail, ShopList, UserList, Mapper };

// Gives one record for any reading, so the row loop needs a single call. Each call makes its own
// service, so nothing carries over from one row to the next.
std::shared_ptr<VZRedPacketItem> read(Reading reading, const json& packet) {
  auto service = kit::make<VZPayService>();
  switch (reading) {
    case Reading::Detail:
      return service->convertRedPacketDetailWithObject(packet);
    case Reading::ShopList: {
      // The list converters take an array, so the packet is wrapped as its only entry. Any count
      // but one gives null, which the caller reports, instead of an index into an empty list.
      auto list = service->convertStoreRedListWithArray(json::array({packet}));
      return list.size() == 1 ? list[0] : nullptr;
    }
    case Reading::UserList: {
      auto list = service->convertUserRedListWithArray(json::array({packet}));
      return list.size() == 1 ? list[0] : nullptr;
    }
    case Reading::Mapper:
      return lq::modelOfClass<VZRedPacketItem>(packet);
  }
  // Each case above returns, so this is reached only by a value outside the enum.
  return nullptr;
}

// Some keys stand both at the top and under "extra" with different values, such as red_cumu_value
// with 3 and "8", so the expected text shows which level a reading took. Numbers, texts and nulls
// are mixed to show the conversion to text. isSelectRed is true here, yet the rows expect "NO": no
// reading takes it from the JSON.
const json kWithExtra = json::parse(R"({
  "red_id": 42, "red_root_id": 9, "red_type": "1", "red_value": 7.5, "red_name": null, "red_code": "AB12",
  "red_start": "2026-01-01 00:00:00", "red_end": 20261231, "create_time": null, "red_status": "2",
  "red_statement": "全国通用", "display": 1, "show_red": 1, "has_obtained": 0, "red_min_order_val": "20",
  "red_cumu_value": 3, "store_info": {"store_id": 10, "store_name": "甲"}, "isSelectRed": true,
  "extra": {"red_min_order_val": 50, "red_max_get_num": "3", "red_remain_num": 0, "red_channel": null,
            "red_cumu_value": "8"}})");
// Holds one key, so the rows show what a converter leaves for a missing one: "(null)", "0" or an
// empty field, depending on the field and the reading.
const json kBare = json::parse(R"({"red_value": "5"})");

// In the expected texts "<null>" comes from a JSON null that was turned into text, "(null)" from a
// missing key that was turned into text, and "-" from a field left empty. For kWithExtra,
// create_time is null: the shop list stores "<null>", while the detail leaves the field empty.
TEST(RedPacketRecords, EachReadingFillsItsFieldsByItsOwnRules) {
  const struct Row {
    const char* name;
    Reading reading;
    const json& packet;
    Fields expected;  // the fields this row checks
  } rows[] = {
      {"detail",
       Reading::Detail,
       kWithExtra,
       {{"red_id", "42"},
        {"red_root_id", "-"},
        {"red_type", "1"},
        {"red_value", "7.5"},
        {"red_name", "<null>"},
        {"red_code", "-"},
        {"red_start", "2026-01-01 00:00:00"},
        {"red_end", "20261231"},
        {"create_time", "-"},
        {"red_status", "2"},
        {"red_value_type", "(null)"},
        {"display", "-"},
        {"store_info", "-"},
        {"red_min_order_val", "50"},
        {"red_max_get_num", "3"},
        {"red_remain_num", "0"},
        {"red_channel", "<null>"},
        {"red_cumu_value", "8"},
        {"red_used_num", "(null)"},
        {"has_obtained", "-"},
        {"isSelectRed", "NO"}}},
      {"detail without extra",
       Reading::Detail,
       kBare,
       {{"red_type", "0"},
        {"red_value", "5"},
        {"red_min_order_val", "-"},
        {"red_max_get_num", "0"},
        {"red_remain_num", "(null)"},
        {"red_status", "-"},
        {"red_id", "(null)"}}},
      {"shop list",
       Reading::ShopList,
       kWithExtra,
       {{"red_id", "42"},
        {"red_type", "1"},
        {"red_value", "7.5"},
        {"red_name", "<null>"},
        {"red_code", "-"},
        {"red_start", "2026-01-01 00:00:00"},
        {"red_end", "20261231"},
        {"create_time", "<null>"},
        {"red_status", "2"},
        {"show_red", "1"},
        {"has_obtained", "0"},
        {"red_min_order_val", "50"},
        {"red_max_get_num", "3"},
        {"red_remain_num", "0"},
        {"red_cumu_value", "8"},
        {"red_statement", "-"},
        {"isSelectRed", "NO"}}},
      {"shop list without extra",
       Reading::ShopList,
       kBare,
       {{"red_type", "0"},
        {"red_status", "0"},
        {"red_min_order_val", "(null)"},
        {"red_max_get_num", "0"},
        {"red_remain_num", "(null)"},
        {"red_start", "(null)"},
        {"show_red", "-"}}},
      {"user list",
       Reading::UserList,
       kWithExtra,
       {{"red_code", "AB12"},
        {"red_id", "42"},
        {"red_root_id", "9"},
        {"red_type", "1"},
        {"red_value", "7.5"},
        {"red_name", "-"},
        {"red_end", "20261231"},
        {"red_status", "2"},
        {"display", "1"},
        {"red_statement", "全国通用"},
        {"store_info", "10"},
        {"red_min_order_val", "20"},
        {"red_cumu_value", "3"},
        {"red_remain_num", "-"},
        {"show_red", "-"},
        {"create_time", "-"},
        {"isSelectRed", "NO"}}},
      {"user list, bare",
       Reading::UserList,
       kBare,
       {{"red_status", "0"},
        {"display", "(null)"},
        {"store_info", "-"},
        {"red_min_order_val", "(null)"},
        {"red_code", "-"}}},
      {"mapper",
       Reading::Mapper,
       kWithExtra,
       {{"red_id", "42"},
        {"red_root_id", "9"},
        {"red_type", "1"},
        {"red_value", "7.5"},
        {"red_name", "-"},
        {"red_status", "2"},
        {"red_end", "20261231"},
        {"red_min_order_val", "20"},
        {"red_cumu_value", "3"},
        {"red_remain_num", "-"},
        {"red_max_get_num", "-"},
        {"store_info", "10"},
        {"display", "1"},
        {"isSelectRed", "NO"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto red = read(row.reading, row.packet);
    // Ends the whole test, not just this row, because the next line dereferences the record.
    ASSERT_TRUE(red);
    const Fields all = fieldsOf(*red);
    // Fields a row leaves out are not compared. `at` throws for a key that fieldsOf does not
    // produce, so a misspelt name in a row fails the test instead of passing unnoticed.
    for (const auto& [key, value] : row.expected) EXPECT_EQ(all.at(key), value) << key;
  }
}

// Five entries go in and four records come out: the bare text is dropped, so packet "d" is found
// at index 3. An empty object, a null and a text as store_info each leave the shop empty but keep
// the packet.
TEST(RedPacketRecords, AUsersShopIsKeptOnlyForAnObjectWithKeysAndOnlyItsListedFields) {
  auto service = kit::make<VZPayService>();
  const auto reds = service->convertUserRedListWithArray(json::parse(R"([
      {"red_id": "a", "store_info": {}},
      {"red_id": "b", "store_info": null},
      {"red_id": "c", "store_info": "10"},
      "not a packet",
      {"red_id": "d", "store_info": {"store_id": "10", "store_name": null, "store_phone_first": "1", "is_red": 1,
                                     "store_latitude": 30.25}}])"));
  ASSERT_EQ(reds.size(), 4u);
  EXPECT_FALSE(reds[0]->store_info);
  EXPECT_FALSE(reds[1]->store_info);
  EXPECT_FALSE(reds[2]->store_info);
  const auto& shop = reds[3]->store_info;
  ASSERT_TRUE(shop);
  // The id arrives as the text "10" and is stored as a number.
  EXPECT_EQ(shop->store_id, 10);
  EXPECT_FALSE(shop->store_name);         // a null is cleared
  EXPECT_FALSE(shop->store_phone_first);  // not a field this reading takes
  EXPECT_EQ(shop->is_red, 1);
  // 30.25 has an exact binary form, so plain equality works without a tolerance.
  EXPECT_EQ(shop->store_latitude, 30.25);

  // Input of the wrong kind is no error: the list converters give an empty list and the detail
  // gives a null pointer.
  EXPECT_TRUE(service->convertStoreRedListWithArray(json::object()).empty());
  EXPECT_TRUE(service->convertUserRedListWithArray("x").empty());
  EXPECT_FALSE(service->convertRedPacketDetailWithObject(json::array()));
}

// The entry 7 is not an object and is dropped. This reading has its own field list: it keeps
// store_phone_first, which the shop inside a user's packet does not.
TEST(RedPacketRecords, ShopsOfAPacketTakeTheirListedFieldsWithoutNulls) {
  auto service = kit::make<VZPayService>();
  const auto shops = service->convertRedPacketStoreScopesWithArray(json::parse(R"([
      {"store_id": 3, "store_name": "乙", "distance": 1200, "store_phone_first": "0571", "store_logo": null,
       "post_image_id1": "p", "store_type": 1},
      7])"));
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_EQ(shops[0]->store_id, 3);
  EXPECT_EQ(shops[0]->store_name, "乙");
  // A number becomes text here, while store_id and store_type stay numbers.
  EXPECT_EQ(shops[0]->distance, "1200");
  EXPECT_EQ(shops[0]->store_phone_first, "0571");
  EXPECT_FALSE(shops[0]->store_logo);
  EXPECT_FALSE(shops[0]->post_image_id1);  // not among the fields of a packet's shop
  EXPECT_EQ(shops[0]->store_type, 1);
}

// Amounts arrive in the main unit, as numbers or texts, and are stored as whole hundredths: "4.5"
// gives 450.
TEST(RedPacketRecords, StatisticsAndFriendsAreMappedWithAmountsInFen) {
  auto stats = lq::modelOfClass<VZShareRedPacketStatusItem>(json::parse(R"({
      "msg": "规则", "recommend_tip": "推荐", "shared_tip": null, "total": 128.6, "money": "4.5",
      "share_url": "http://x/s", "share_msg": {"title": "送你红包", "content": 5}})"));
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->msg, "规则");
  EXPECT_FALSE(stats->shared_tip);
  // 128.6 has no exact binary form, so the conversion has to land on 12860 and not on a
  // neighbouring value.
  EXPECT_EQ(stats->total, 12860);
  EXPECT_EQ(stats->money, 450);
  ASSERT_TRUE(stats->share_msg);
  EXPECT_EQ(stats->share_msg->title, "送你红包");
  EXPECT_EQ(stats->share_msg->content, "5");

  auto bare = lq::modelOfClass<VZShareRedPacketStatusItem>(json::parse(R"({"total": null})"));
  ASSERT_TRUE(bare);
  // An amount is never empty: a null total reads as 0, while a missing share_msg leaves no object.
  EXPECT_EQ(bare->total, 0);
  EXPECT_FALSE(bare->share_msg);

  // The flag is read from the number 1 as well as from a boolean. The phone number is larger than
  // 32 bits can hold and has to keep all its digits when it becomes text.
  const auto friends = lq::modelsOfClass<VZShareRedListItem>(json::parse(R"([
      {"used": 1, "value": 2.5, "user_info": {"user_nick": "小美", "user_mobile": 13800000000, "user_image": "i1"}},
      {"used": false, "value": null}])"));
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_TRUE(friends[0]->used);
  EXPECT_EQ(friends[0]->value, 250);
  ASSERT_TRUE(friends[0]->user_info);
  EXPECT_EQ(friends[0]->user_info->user_nick, "小美");
  EXPECT_EQ(friends[0]->user_info->user_mobile, "13800000000");
  EXPECT_FALSE(friends[1]->used);
  EXPECT_EQ(friends[1]->value, 0);
  EXPECT_FALSE(friends[1]->user_info);
}

}  // namespace
