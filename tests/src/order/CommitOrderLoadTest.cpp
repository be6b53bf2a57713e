/*
 * Tests what the order page asks for as it opens and how it leads the user back to a time or an
 * address. The shop's flags and the order type decide the loading requests. The busy week feeds
 * the at-home picker: it is fetched silently at load for a virtual shop and again after a refused
 * time slot, when its answer opens the picker. At the shop a refusal opens the shop's own picker
 * and keeps the form. The remaining tests cover going back, opening hours and address
 * notifications.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CommitOrderFixture.h"
#include "foundation/values/NSDate+Extend.h"
#include "kit/core/Notification.h"
#include "kit/screens/EscapeResponder.h"
#include "service/records/VZCommonAddressItem.h"
#include "support/LocalDate.h"
#include "ui/booking/VZSelectTimeOfHomeView.h"
#include "ui/booking/VZSelectTimeView.h"

namespace ordertest {
namespace {

class CommitOrderLoad : public CommitOrderBase {};

// The service goes on counting from row to row, so counts are compared as differences. The wait
// finds a missing request, and the exact comparison after settling finds one too many. Where none
// is expected the wait ends at once, and only the second check can fail.
TEST_F(CommitOrderLoad, LoadingRequestsFollowTheShopAndTheOrderType) {
  logIn();
  const char* paths[] = {"mapi/timeplan/week", "mapi/app_config", "mapi/get_default_common_address",
                         "mapi/get_recommended_red_packet", "mapi/get_user_red_packets"};
  const struct {
    Shop shop;
    int64_t orderType;
    size_t week, config, address;
  } rows[] = {
      {{3, 1, 0}, 1, 1, 0, 1},  // a virtual shop: the silent busy week
      {{1, 0, 1}, 1, 0, 1, 0},  // a common shop at the shop only: the configuration, no address
      {{2, 0, 0}, 2, 0, 0, 1},  // at home only: the default address
      {{3, 0, 0}, 3, 0, 0, 0},  // the fixed at-home booking brings its own address
  };
  for (const auto& row : rows) {
    std::map<std::string, size_t> before;
    for (const char* p : paths) before[p] = service.requestCount(p);
    open(row.orderType, row.shop);
    const std::string at =
        "is_subscribe " + std::to_string(row.shop.isSubscribe) + ", type " + std::to_string(row.orderType);
    ASSERT_TRUE(loaded()) << at;
    ASSERT_TRUE(waitFor("mapi/timeplan/week", before["mapi/timeplan/week"] + row.week)) << at;
    ASSERT_TRUE(waitFor("mapi/app_config", before["mapi/app_config"] + row.config)) << at;
    ASSERT_TRUE(waitFor("mapi/get_default_common_address", before["mapi/get_default_common_address"] + row.address))
        << at;
    settle();
    EXPECT_EQ(service.requestCount("mapi/timeplan/week") - before["mapi/timeplan/week"], row.week) << at;
    EXPECT_EQ(service.requestCount("mapi/app_config") - before["mapi/app_config"], row.config) << at;
    EXPECT_EQ(service.requestCount("mapi/get_default_common_address") - before["mapi/get_default_common_address"],
              row.address)
        << at;
    EXPECT_EQ(service.requestCount("mapi/get_recommended_red_packet") - before["mapi/get_recommended_red_packet"], 1u)
        << at;
    EXPECT_EQ(service.requestCount("mapi/get_user_red_packets") - before["mapi/get_user_red_packets"], 2u) << at;
    // The configuration answer carries one delay day, so the value matches the number of
    // configuration requests: 1 where it was asked for, 0 elsewhere.
    EXPECT_EQ(page->delayDays(), row.config) << at;
  }
  const auto recommended = requestsTo("mapi/get_recommended_red_packet").back();
  EXPECT_EQ(recommended.field("store_id"), "77");
  EXPECT_EQ(recommended.field("goods_id"), "5");
  const auto counts = requestsTo("mapi/get_user_red_packets");
  // The loop below starts at size() - 2, an unsigned value that would wrap around on a shorter
  // list.
  ASSERT_GE(counts.size(), 2u);
  // Each opening asks once per packet type. The last two requests belong to the last opening and
  // are compared as a multiset, so their order does not matter.
  std::multiset<std::string> kinds;
  for (size_t i = counts.size() - 2; i < counts.size(); ++i) {
    EXPECT_EQ(counts[i].field("red_status"), "1");
    EXPECT_EQ(counts[i].field("page"), "0");
    kinds.insert(counts[i].field("red_type"));
  }
  EXPECT_EQ(kinds, (std::multiset<std::string>{"0", "1"}));
}

// The silent request at load counts as the first failure, so three more calls reach the fourth.
// Until then the user sees no sheet; after it the picker opens without any busy times.
TEST_F(CommitOrderLoad, BusyWeekOpensNothingUntilItsFourthFailure) {
  service.on("mapi/timeplan/week", {500, "{}"});
  open(2, {3, 1, 0});
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(waitFor("mapi/timeplan/week", 1));
  for (size_t sent = 2; sent <= 4; ++sent) {
    page->getStoreBusyWeekTimeData();
    ASSERT_TRUE(waitFor("mapi/timeplan/week", sent));
    // The failed answer has to be handled before the sheet is looked for and before the next
    // request goes out.
    settle();
    EXPECT_EQ(sheet<VZSelectTimeOfHomeView>() != nullptr, sent == 4) << "request " << sent;
  }
  // The picker without data offers the default hours, 8 to 20 o'clock.
  auto picker = sheet<VZSelectTimeOfHomeView>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->hours().front(), 8);
  EXPECT_EQ(picker->hours().back(), 20);
}

// A fixed booking has its time set beforehand. When the service refuses that time with 700001, the
// page fetches the busy week again, this time not silently, and opens the picker so that another
// can be chosen.
TEST_F(CommitOrderLoad, RefusedTimeSlotAsksTheBusyWeekAgainAndUnlocksTheTime) {
  logIn();
  service.onJson("api/add_to_order", refusal(700001, "该时段已约"));
  // The numbers are half hours from midnight, in one list per day starting with today. Today's
  // list is empty; 20 to 22 blocks ten to eleven o'clock tomorrow. The service time 20 to 40 means
  // ten to twenty o'clock.
  service.onJson("mapi/timeplan/week", answer({{"week_busy_plan", json::array({json::array(), json::array({20, 22})})},
                                               {"service_time", {20, 40}}}));
  auto pending = VZOrderTypeInfoObject::defaultOrderObject();
  auto form = kit::make<AffirExtinfo>();
  // A date far ahead passes the page's own time check, so the refusal can only come from the
  // service.
  form->subscribe_time = "2099-01-01 10:00:00+0800";
  auto home = kit::make<VZCommonAddressItem>();
  lq::mapInto(*home, address());
  pending->configureOrderTypeInfo(form, home);
  open(3, {3, 1, 0});  // a virtual shop: its silent busy week went out at load
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(waitFor("mapi/timeplan/week", 1));
  settle();
  EXPECT_FALSE(sheet<VZSelectTimeOfHomeView>());
  // Counted after settling, so the silent request from loading is not taken for the one that
  // follows the refusal.
  const size_t weeks = service.requestCount("mapi/timeplan/week");
  page->commitOrderAction();
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  ASSERT_TRUE(waitFor("mapi/timeplan/week", weeks + 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return sheet<VZSelectTimeOfHomeView>() != nullptr; }));
  EXPECT_TRUE(page->isOrderFailByTime());
  EXPECT_EQ(tipText(), "该时段已被预约,请重新选择预约时间");
  auto picker = sheet<VZSelectTimeOfHomeView>();
  EXPECT_EQ(picker->hours().front(), 10);  // the answered hours, 20 and 40 half hours
  EXPECT_FALSE(picker->isFree(1, 10));     // tomorrow at ten is busy
}

TEST_F(CommitOrderLoad, RefusedTimeAtTheShopKeepsTheFormAndOpensTheShopsPicker) {
  logIn();
  // A fixed clock makes the picker's first entry predictable: ten o'clock on the 29th. The refused
  // time is on the 30th, so accepting that entry has to change the time row.
  lqtest::clock().setDate(lqtest::localDate(2026, 12, 29, 8, 0));  // two hours before the shop opens
  service.onJson("api/add_to_order", refusal(700001, "该时段已约"));
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  type(0, "小丽");
  type(1, "13911112222");
  page->selectDate(lqtest::localDate(2026, 12, 30, 14, 0));
  // Kept as the row shows it, to tell first that the refusal leaves it alone and later that the
  // picker replaces it.
  const std::string refused = infoCell(1, 2)->contentTextField()->text();
  page->commitOrderAction();
  ASSERT_TRUE(waitFor("api/add_to_order", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return sheet<VZSelectTimeView>() != nullptr; }));
  settle();
  EXPECT_FALSE(sheet<VZSelectTimeOfHomeView>()) << "the at-home picker at the shop";
  EXPECT_EQ(tipText(), "该时段已被预约,请重新选择预约时间");
  EXPECT_EQ(infoCell(1, 0)->contentTextField()->text(), "小丽");
  EXPECT_EQ(infoCell(1, 1)->contentTextField()->text(), "13911112222");
  EXPECT_EQ(infoCell(1, 2)->contentTextField()->text(), refused);

  auto picker = sheet<VZSelectTimeView>();
  const DateComponents first = components(picker->selectDate());
  EXPECT_EQ(first.day, 29);
  EXPECT_EQ(first.hour, 10) << "the shop's first open hour, not before it";
  // Confirming without moving anything takes the preselected time. Only the time row may change,
  // and the pay button has to be usable again.
  kit::input::tap(picker->okButton());
  EXPECT_EQ(infoCell(1, 1)->contentTextField()->text(), "13911112222");
  EXPECT_NE(infoCell(1, 2)->contentTextField()->text(), refused) << "the new time in its row";
  EXPECT_TRUE(page->payBottomView()->payButton()->isEnabled());

  // The refusal must not leave the page locked: the same page commits a second time, and the name
  // and number typed before it go out again.
  service.onJson("api/add_to_order", answer({{"order_id", "O1"}, {"items_list", {{{"item_id", 901}}}}}));
  page->commitOrderAction();
  ASSERT_TRUE(waitFor("api/add_to_order", 2));
  const auto sent = requestsTo("api/add_to_order").back();
  EXPECT_EQ(sent.field("mobile_phone"), "13911112222");
  EXPECT_EQ(sent.field("username"), "小丽");
}

// The sheet answers true when it uses the back action to close itself, and false once it is
// already on its way out, so a second press reaches the page.
TEST_F(CommitOrderLoad, BackClosesAnOpenTimeSheetBeforeThePage) {
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  page->commitOrderTableView()->tapRowForTests(kit::IndexPath{1, 2});
  auto picker = sheet<VZSelectTimeView>();
  ASSERT_TRUE(picker);
  auto back = std::dynamic_pointer_cast<kit::EscapeResponder>(picker);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->accessibilityPerformEscape());
  EXPECT_FALSE(back->accessibilityPerformEscape()) << "sliding away, it lets back go on";
  // The sheet is removed only when its closing animation ends, and that runs on the test clock.
  lqtest::clock().advance(VZSelectTimeView::kAnimation);
  EXPECT_FALSE(sheet<VZSelectTimeView>());
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(infoCell(1, 2)->contentTextField()->text(), "") << "no time taken";
}

// Entries count half hours but fall on whole hours, the start rounded up and the end down: 09:30
// becomes ten o'clock, entry 20, and 20:45 becomes twenty, entry 40. For 23:30 to 23:59 that gives
// 24 to 23, so nothing is left and there is no result, as with a reversed, unreadable or missing
// time.
TEST_F(CommitOrderLoad, ShopHoursBecomeHalfHourEntries) {
  const struct {
    const char* start;
    const char* end;
    std::optional<std::vector<int64_t>> hours;
  } rows[] = {
      {"09:00:00+0800", "20:00:00+0800", std::vector<int64_t>{18, 40}},
      {"09:30:00+0800", "20:45:00+0800", std::vector<int64_t>{20, 40}},
      {"01:00:00+0000", "12:00:00+0000", std::vector<int64_t>{18, 40}},  // read in local time
      {"23:30:00+0800", "23:59:00+0800", std::nullopt},
      {"21:00:00+0800", "20:00:00+0800", std::nullopt},
      {"nine", "20:00:00+0800", std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(VZCommitOrderVC::bussinessTimeOf(std::string(row.start), std::string(row.end)), row.hours)
        << row.start << " " << row.end;
  }
  EXPECT_EQ(VZCommitOrderVC::bussinessTimeOf(std::nullopt, std::string("20:00:00+0800")), std::nullopt);
}

TEST_F(CommitOrderLoad, AddressNotificationEmptiesReplacesOrIgnores) {
  logIn();
  open(2, {2, 0, 0});
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(lqtest::runUntil([&] { return page->selectAddressItem() != nullptr; }));
  // The page handles the notification before post() returns, so each check can follow without
  // waiting.
  auto post = [](const json& info) {
    kit::NotificationCenter::defaultCenter().post("OperationCommonAddressSuccessNotification", info);
  };
  // The page holds address 7. Number 1 leaves it alone, number 3 replaces it only when the id
  // matches, and number 2 with its id empties it.
  post({{"operationNumber", "1"}});
  EXPECT_EQ(page->selectAddressItem()->contact_name, "小美");
  post({{"operationNumber", "3"}, {"common_address_id", 8}, {"content", address(8, "别人")}});
  EXPECT_EQ(page->selectAddressItem()->contact_name, "小美");  // another address changed
  post({{"operationNumber", "3"}, {"common_address_id", 7}, {"content", address(7, "小丽")}});
  ASSERT_TRUE(page->selectAddressItem());
  EXPECT_EQ(page->selectAddressItem()->contact_name, "小丽");
  post({{"operationNumber", "2"}, {"common_address_id", 7}});
  EXPECT_FALSE(page->selectAddressItem());
  // An at-home order cannot go out without an address, so losing it also switches the pay button
  // off.
  EXPECT_FALSE(page->payBottomView()->payButton()->isEnabled());
}

}  // namespace
}  // namespace ordertest
