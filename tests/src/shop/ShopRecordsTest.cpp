/*
 * Checks how JSON becomes shop records and how those records are archived, copied and nested. JSON
 * reaches a record by two routes: mapping (modelOfClass, mapInto), which can put one key into
 * fields of other names, and filling by name (modelByName, fillByName), where a key fills the
 * field of its own name. The routes differ over owners, so one test sends the same shop through
 * both. Archives are compared as whole JSON objects, so fields that an archive leaves out need
 * checks of their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/stores/Archiver.h"
#include "lq/data/Model.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZFeedPostItem.h"
#include "shop/VZManicuristsItem.h"
#include "support/ServiceEnvironment.h"

namespace {

using nlohmann::json;

class ShopRecords : public ::testing::Test {
 protected:
  void SetUp() override { lqtest::useEnvironment({{"onLineImageApi", "https://img/"}}); }

  // A shop with a value under every one of its 47 keys.
  static json fullShop() {
    // nlohmann turns a braced list into an object when every element is a pair that starts with a
    // text, and into an array otherwise. So each photo becomes an object and the two photos
    // together an array. The second photo has only an imageid, which sends a partly filled one
    // through the archive too.
    json shop = {{"store_owner_info", {{"user_id", 9}, {"user_nick", "店主"}}},
                 {"pics", {{{"imageid", "p1"}, {"width", 640}, {"height", 480}}, {{"imageid", "p2"}}}},
                 {"store_latitude", 30.25},
                 {"store_longitude", 120.16}};
    // These 27 numbers, the 15 texts below and the 4 entries above make 46 keys. A key added here
    // can also change the entry count that the archive test expects.
    for (const char* key : {"fans_num",
                            "is_followed",
                            "store_image_file_id",
                            "store_status",
                            "place_id",
                            "store_owner_id",
                            "store_audit",
                            "store_id",
                            "create_user_id",
                            "update_user_id",
                            "post_num",
                            "like_num",
                            "pic_num",
                            "goods_num",
                            "is_coupons",
                            "is_red",
                            "is_subscribe",
                            "manicurists_num",
                            "posts_num",
                            "store_verify",
                            "store_Iscoupons",
                            "store_Issubscribe",
                            "store_license_image_meta_id",
                            "store_image_meta_id",
                            "subscribe_count",
                            "store_type",
                            "star_ac"})
      shop[key] = 1;
    // Each text repeats its key, as in "distance text", so a value restored into the wrong field
    // shows up when archives are compared. The numbers above are all 1 and cannot show a swap.
    for (const char* key :
         {"create_time", "store_area", "store_name", "store_phone_first", "store_city", "store_phone_second",
          "store_address", "update_time", "store_image_id", "distance", "post_image_id1", "post_image_id2",
          "store_logo", "subscribe_starttime", "subscribe_endtime"})
      shop[key] = std::string(key) + " text";
    return shop;
  }
  // Gives the archive entries as plain JSON, so that two shops can be compared as a whole with one
  // check.
  static json archiveOf(const VZShopProfileItem& shop) {
    json coder = json::object();
    shop.encodeWithCoder(coder);
    return coder;
  }
};

TEST_F(ShopRecords, ShopArchiveKeepsItsFieldsAndLeavesOutTheOthers) {
  auto shop = lq::modelOfClass<VZShopProfileItem>(fullShop());
  ASSERT_TRUE(shop);
  const json archived = archiveOf(*shop);
  // Without the three keys checked below, at most 43 of the 46 input keys can be present, so the
  // 44 entries include one under a name the input does not use. The owner is stored although
  // "store_owner_info" is not, since ownerItem comes back after the round trip.
  EXPECT_EQ(archived.size(), 44u) << archived.dump();
  for (const char* left : {"store_Issubscribe", "store_owner_info", "star_ac"})
    EXPECT_FALSE(archived.contains(left)) << left;

  VZShopProfileItem back;
  ASSERT_TRUE(kit::Archiver::unarchiveInto(kit::Archiver::archivedData(*shop), back));
  // Encoding the restored shop again covers all archived fields without naming them. The checks
  // after it look at the restored values themselves, which comparing two archives would not show.
  EXPECT_EQ(archiveOf(back), archived);
  EXPECT_EQ(back.store_latitude, 30.25);
  EXPECT_EQ(back.distance, "distance text");
  ASSERT_EQ(back.pics.size(), 2u);
  EXPECT_EQ(back.pics[0]->imageid(), "p1");
  EXPECT_EQ(back.pics[1]->imageid(), "p2");
  ASSERT_TRUE(back.ownerItem);
  EXPECT_EQ(back.ownerItem->user_nick(), "店主");
  // Tests for presence, not for value: a restored 0 in one of the optional numbers would count as
  // true and fail here.
  EXPECT_FALSE(back.store_Issubscribe || back.store_owner_info || back.star_ac);

  // An archive written without the photos restores everything else.
  json withoutPics = archived;
  withoutPics.erase("pics");
  VZShopProfileItem partial;
  // The photo added beforehand proves that initWithCoder clears the list when the key is missing.
  // With a fresh record the check would pass even if old photos were kept.
  partial.pics.push_back(kit::make<VZImageItem>());
  partial.initWithCoder(withoutPics);
  EXPECT_TRUE(partial.pics.empty());
  // Equality also shows that an empty photo list is written as no "pics" entry at all; an empty
  // array would make the two differ.
  EXPECT_EQ(archiveOf(partial), withoutPics);
}

TEST_F(ShopRecords, ShopCopyEqualsItsOriginal) {
  auto shop = lq::modelOfClass<VZShopProfileItem>(fullShop());
  ASSERT_TRUE(shop);
  auto copy = shop->copy();
  ASSERT_NE(copy, shop);
  EXPECT_EQ(archiveOf(*copy), archiveOf(*shop));
  // The archive leaves these fields out, so the comparison above would not notice if copy() lost
  // them.
  EXPECT_EQ(copy->store_Issubscribe, 1);
  EXPECT_EQ(copy->star_ac, 1);
  // Compares pointers: the owner is not cloned, so both shops refer to one owner record and a
  // change made through either is seen through both.
  EXPECT_EQ(copy->store_owner_info, shop->store_owner_info);
  copy->fans_num = 2;
  EXPECT_EQ(shop->fans_num, 1) << "the copy is a record of its own";
}

TEST_F(ShopRecords, OwnerFieldsFollowTheirFiller) {
  const json shop = {{"store_owner_info", {{"user_id", 9}, {"user_nick", "店主"}}}, {"id", 4}, {"store_name", "小店"}};
  auto mapped = lq::modelOfClass<VZShopProfileItem>(shop);
  ASSERT_TRUE(mapped && mapped->ownerItem && mapped->store_owner_info);
  EXPECT_NE(mapped->ownerItem, mapped->store_owner_info) << "two records";
  EXPECT_EQ(mapped->ownerItem->user_id, 9);
  EXPECT_EQ(mapped->store_owner_info->user_id, 9);
  EXPECT_EQ(mapped->ownerItem->user_nick(), mapped->store_owner_info->user_nick());

  auto byName = lq::modelByName<VZShopProfileItem>(shop);
  ASSERT_TRUE(byName);
  EXPECT_FALSE(byName->ownerItem) << "filling by name sets the owner under its own name only";
  ASSERT_TRUE(byName->store_owner_info);
  EXPECT_EQ(byName->store_owner_info->user_nick(), "店主");

  json nullOwner = shop, noOwner = shop;
  nullOwner["store_owner_info"] = nullptr;
  noOwner.erase("store_owner_info");
  // Null and a missing key must give the same result on both routes, which makes four
  // combinations.
  for (const json& other : {nullOwner, noOwner}) {
    for (auto filled : {lq::modelOfClass<VZShopProfileItem>(other), lq::modelByName<VZShopProfileItem>(other)}) {
      ASSERT_TRUE(filled);
      EXPECT_FALSE(filled->ownerItem || filled->store_owner_info) << other.dump();
      EXPECT_EQ(filled->store_name, "小店");
      EXPECT_FALSE(filled->store_id) << "the id is read from \"store_id\" only";
    }
  }
}

TEST_F(ShopRecords, NestedShopOfAGoods) {
  VZMantleStoreItem store;
  // Starts at 3 so that the null has something to overwrite: mapping resets this field to 0
  // instead of keeping the old value.
  store.is_subscribe = 3;
  ASSERT_TRUE(lq::mapInto(store, json::parse(R"({"is_subscribe": null, "store_name": "小店"})")));
  EXPECT_EQ(store.is_subscribe, 0) << "null: not open for booking";
  EXPECT_FALSE(store.extinfo) << "no extension without \"extinfo\"";
  for (int64_t mode : {1, 2, 3})
    EXPECT_EQ(lq::modelOfClass<VZMantleStoreItem>(json{{"is_subscribe", mode}})->is_subscribe, mode);

  auto full = lq::modelOfClass<VZMantleStoreItem>(json::parse(R"({
      "store_latitude": 30250000, "store_owner_info": {"user_id": 9, "user_nick": "店主"},
      "extinfo": {"logo": "L", "c_services": [], "store_business_district": ["西湖", "滨江"],
                  "env_images": [{"id": 1}], "subscribe_starttime_home": "09:00:00+0800"}})"));
  ASSERT_TRUE(full && full->extinfo && full->store_owner_info);
  // The whole number is kept as sent, without scaling, while VZShopProfileItem above holds a
  // fraction such as 30.25.
  EXPECT_EQ(full->store_latitude, 30250000);
  EXPECT_EQ(full->store_owner_info->user_nick, "店主");
  EXPECT_EQ(full->extinfo->logo, "L");
  EXPECT_TRUE(full->extinfo->c_services.empty());
  EXPECT_EQ(full->extinfo->store_business_district, (std::vector<std::string>{"西湖", "滨江"}));
  ASSERT_TRUE(full->extinfo->env_images);
  EXPECT_EQ(full->extinfo->env_images->size(), 1u);
  EXPECT_EQ(full->extinfo->subscribe_starttime_home, "09:00:00+0800");
}

TEST_F(ShopRecords, ShopPostAlwaysHasItsPictureAndAuthorAndNeverAnId) {
  VZFeedPostItem receiver;
  auto bare = receiver.converToItem(json::parse(R"({"id": 5, "post_id": 5, "create_time": null})"));
  // Both nested records exist although the JSON has neither, so a caller can read them without a
  // null check; only their fields are empty.
  ASSERT_TRUE(bare && bare->imageInfo && bare->userInfo);
  EXPECT_FALSE(bare->imageInfo->imageid() || bare->userInfo->user_id || bare->createTime);
  EXPECT_FALSE(bare->postId);

  auto full = receiver.converToItem(json::parse(R"({
      "create_time": "2026-12-01 10:00:00", "like_num": 3, "place_id": 2, "post_content": "新款",
      "post_type": "post", "user_id": 7, "post_id": 8,
      "image_info": {"imageid": "i", "width": 10, "height": 20},
      "user_info": {"user_id": 7, "user_nick": "小美", "signature": "s", "fans_num": 100}})"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->imageInfo->imageid(), "i");
  EXPECT_EQ(full->imageInfo->height, 20);
  EXPECT_EQ(full->userInfo->user_nick(), "小美");
  EXPECT_FALSE(full->userInfo->fans_num) << "only the five author fields";
  EXPECT_EQ(full->likeNum, 3);
  EXPECT_EQ(full->postUserId, 7);
  EXPECT_EQ(full->postContent, "新款");
  EXPECT_FALSE(full->postId);
  EXPECT_FALSE(receiver.imageInfo || receiver.createTime) << "the receiver stays as it was";
}

// The records the shop service fills by name.
TEST_F(ShopRecords, EvaluationSummaryByName) {
  auto summary = lq::modelByName<VZEvalutionItem>(json::parse(R"({
      "evaluation_count": {"all_count": 12, "positive_count": 10, "neutral_count": 1, "bad_count": 1},
      "total_store_grade": {"average_grade": "4.5", "average_image_grade": 4.5, "average_server_grade": null},
      "tags_list": ["好"], "ext_info": {"post_slide": [{"file_id": "f"}]}, "user_nick": "小美",
      "list_data": [1]})"));
  ASSERT_TRUE(summary && summary->evaluation_count && summary->total_store_grade);
  EXPECT_EQ(summary->evaluation_count->all_count, 12);
  EXPECT_EQ(summary->total_store_grade->average_grade, 4.5) << "a grade as text";
  EXPECT_EQ(summary->total_store_grade->average_image_grade, 4.5) << "and as a number";
  EXPECT_FALSE(summary->total_store_grade->average_server_grade);
  EXPECT_FALSE(summary->tags_list) << "no list goes into a list field";
  ASSERT_TRUE(summary->ext_info);
  // ext_info stays JSON, so it is read by key and index and not through typed fields.
  EXPECT_EQ((*summary->ext_info)["post_slide"][0]["file_id"], "f");
  EXPECT_EQ(summary->user_nick, "小美");

  // A number where a record is expected gives no record, neither an error nor one filled with
  // zeros.
  auto bare = lq::modelByName<VZEvalutionItem>(json::parse(R"({"evaluation_count": 3})"));
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->evaluation_count || bare->total_store_grade);
}

TEST_F(ShopRecords, GroupDealAndTechnicianByName) {
  VZCouponsItem deal;
  // Set beforehand to show that filling by name skips the null and keeps the old value.
  deal.coupons_name = "kept";
  ASSERT_TRUE(lq::fillByName(deal, json::parse(R"({
      "id": 31, "coupons_name": null, "real_price": 19.99, "market_price": "88", "order_price": null,
      "store_list": [3, 4], "remark": ["周末", "可用"], "coupons_list": [{"id": 1}],
      "extinfo": {"coupons_cover": "c", "description": "not des", "operator_id": 5},
      "store_info": {"store_name": "小店", "store_owner_info": {"user_id": 9}}})")));
  EXPECT_EQ(deal.id, 31);
  EXPECT_FALSE(deal.coupons_id) << "the page copies the id later";
  EXPECT_EQ(deal.coupons_name, "kept");
  // Prices become whole hundredths, and the conversion has to round: as a double, 19.99 * 100
  // falls just below 1999, so cutting off the fraction would give 1998.
  EXPECT_EQ(deal.real_price, 1999);
  EXPECT_EQ(deal.market_price, 8800);
  EXPECT_FALSE(deal.order_price);
  // The target field decides the form: numbers become texts in a list of texts, while a list going
  // into a single text is joined with commas.
  EXPECT_EQ(deal.store_list, (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(deal.remark, "周末,可用");
  EXPECT_TRUE(deal.coupons_list.empty()) << "sections are built by hand";
  ASSERT_TRUE(deal.extinfo);
  EXPECT_EQ(deal.extinfo->coupons_cover, "c");
  EXPECT_FALSE(deal.extinfo->des);
  EXPECT_EQ(deal.extinfo->operator_id, "5");
  ASSERT_TRUE(deal.store_info && deal.store_info->store_owner_info);
  EXPECT_EQ(deal.store_info->store_name, "小店");
  // The nested shop is filled by name as well, so its owner sits in store_owner_info only.
  EXPECT_FALSE(deal.store_info->ownerItem);

  auto technicians = lq::modelsByName<VZManicuristsItem>(
      json::parse(R"([{"user_id": 3, "realname": "王芳", "real_name": "x"}, "skip", {"user_nick": "小美"}])"));
  // The bare text is dropped without leaving a gap, so index 1 holds the third element of the
  // input.
  ASSERT_EQ(technicians.size(), 2u);
  EXPECT_EQ(technicians[0]->realname, "王芳");
  EXPECT_EQ(technicians[1]->user_nick, "小美");
}

}  // namespace
