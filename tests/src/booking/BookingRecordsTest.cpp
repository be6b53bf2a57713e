// The booking detail and the service address as mapped from hand-written answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/records/VZCommonAddressItem.h"

using json = nlohmann::json;

namespace {

// The key "id" fills subscribe_id, so 88 must win over the 5 that comes under "subscribe_id". The
// answer also mixes strings, numbers, a null, an array and an unknown object, to show that none of
// them spoils the mapping of its neighbours.
TEST(BookingRecords, DetailReadsIdIntoSubscribeIdAndIgnoresOtherKeys) {
  auto detail = lq::modelOfClass<VZSubscribeDetailItem>(json{{"id", 88},
                                                             {"subscribe_id", 5},
                                                             {"mode", nullptr},
                                                             {"order_id", "S2016"},
                                                             {"goods_price", "128.50"},
                                                             {"payed_price", 100},
                                                             {"button_list", json::array({1, "x"})},
                                                             {"store_id", "31"},
                                                             {"cost_time", 1.5},
                                                             {"later_field", {{"a", 1}}}});
  // Stops the test here if mapping gave nothing, since each line below dereferences the result.
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->subscribe_id, 88);
  EXPECT_EQ(detail->mode, 0);  // a null mode is a booking at the shop, unpaid
  EXPECT_EQ(detail->order_id, "S2016");
  // Prices are held in hundredths as whole numbers, whether they arrive as text or as a number:
  // "128.50" becomes 12850 and 100 becomes 10000.
  EXPECT_EQ(detail->goods_price, 12850);
  EXPECT_EQ(detail->payed_price, 10000);
  EXPECT_EQ(detail->store_id, "31");
  EXPECT_DOUBLE_EQ(detail->cost_time, 1.5);
  // The list may be absent, so it is checked before it is dereferenced. Its elements stay raw
  // JSON, a number beside a string.
  ASSERT_TRUE(detail->button_list);
  EXPECT_EQ(*detail->button_list, json::array({1, "x"}));

  // An id that is present but null must map to 0 and must not make the whole record fail.
  auto nullId = lq::modelOfClass<VZSubscribeDetailItem>(json{{"id", nullptr}});
  EXPECT_EQ(nullId->subscribe_id, 0);
}

TEST(BookingRecords, DetailShowsTheHomeAddressOnlyForModeTwoAndTheGuestOnlyWithANumber) {
  // Each row sets one mode and one guest number and names the three texts expected. Mode 2 takes
  // subscribe_address, modes 1 and 0 take store_address. A guest number of "(null)" or only blanks
  // counts as none, so name and mobile fall back to the account's own.
  const struct {
    int64_t mode;
    const char* guestMobile;
    const char* address;
    const char* name;
    const char* mobile;
  } rows[] = {
      {2, "13800000000", "家里", "小红", "13800000000"},
      {1, "(null)", "店里", "小美", "13900000000"},
      {0, "  ", "店里", "小美", "13900000000"},
  };
  for (const auto& row : rows) {
    auto detail = lq::modelOfClass<VZSubscribeDetailItem>(json{{"mode", row.mode},
                                                               {"subscribe_address", "家里"},
                                                               {"store_address", "店里"},
                                                               {"guest_username", "小红"},
                                                               {"guest_mobilephone", row.guestMobile},
                                                               {"username", "小美"},
                                                               {"mobile_phone", "13900000000"}});
    EXPECT_EQ(detail->serviceAddress(), row.address) << row.mode;
    EXPECT_EQ(detail->servedName(), row.name) << row.mode;
    EXPECT_EQ(detail->servedMobile(), row.mobile) << row.mode;
  }
}

TEST(BookingRecords, AddressReadsItsOwnKeysAndRoundTrips) {
  // "common_title" and "common_detail_address" are spelled like the members but must not be read;
  // the members are filled from "title" and "detail_address". The value 不读 would show up in the
  // checks below if the wrong key were used.
  auto address = lq::modelOfClass<VZCommonAddressItem>(json{{"id", 7},
                                                            {"title", "望京SOHO"},
                                                            {"common_title", "不读"},
                                                            {"detail_address", "T1-1201"},
                                                            {"common_detail_address", "不读"},
                                                            {"common_address", "朝阳区望京街10号"},
                                                            {"contact_name", "小美"},
                                                            {"contact_mobile", "13900001111"},
                                                            {"profile_latitude", "39.99000000"},
                                                            {"profile_longitude", "116.48000000"},
                                                            {"extra", true}});
  ASSERT_TRUE(address);
  EXPECT_EQ(address->common_address_id, 7);
  EXPECT_EQ(address->common_title, "望京SOHO");
  EXPECT_EQ(address->common_detail_address, "T1-1201");
  EXPECT_TRUE(address->hasContact());

  // Writing the record out and reading it again must give an equal one, so both directions have to
  // use the same keys.
  auto back = lq::modelOfClass<VZCommonAddressItem>(address->JSONDictionaryFromModel());
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == *address);

  // Absent parts stay absent through the round trip; a null or missing id is 0.
  VZCommonAddressItem sparse;
  sparse.common_address = "只有地址";
  auto sparseBack = lq::modelOfClass<VZCommonAddressItem>(sparse.JSONDictionaryFromModel());
  EXPECT_TRUE(*sparseBack == sparse);
  EXPECT_FALSE(sparseBack->common_title);
  EXPECT_EQ(lq::modelOfClass<VZCommonAddressItem>(json{{"id", nullptr}})->common_address_id, 0);
}

// A mobile alone is not enough: hasContact() is false for a name made of one blank, and also once
// the name is absent altogether.
TEST(BookingRecords, AddressWithoutContactNameIsNoAddress) {
  auto address = lq::modelOfClass<VZCommonAddressItem>(
      json{{"id", 3}, {"title", "家"}, {"common_address", "路"}, {"contact_mobile", "139"}, {"contact_name", " "}});
  EXPECT_FALSE(address->hasContact());
  address->contact_name.reset();
  EXPECT_FALSE(address->hasContact());
}

}  // namespace
