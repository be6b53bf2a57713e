// The sample account's service addresses through the user service against the development
// service: the list with her default first and its count, and another user's list refused; adding,
// changing and deleting an address, the booking count and the cancelling of a booking order; the
// shops that can come at home at a day and hour, by sort and keyword, leaving out a booked shop.
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

#include "DevServiceFixture.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/users/VZUserService.h"
#include "shop/VZShopService.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

class DevServiceBookings : public DevServiceTest {
 protected:
  std::optional<VZUserService::CommonAddressPage> list(const json& parameters, bool loadMore) {
    std::optional<VZUserService::CommonAddressPage> page;
    bool done = false;
    users->getCommonAddressListWith(
        parameters, loadMore,
        [&](const std::string&, const VZUserService::CommonAddressPage& p) { page = p, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return page;
  }
  using Op = void (VZUserService::*)(const json&, VZBaseNetService::Success, VZBaseNetService::Failure);
  // The answer of a plain operation; a JSON null when it failed.
  json call(Op op, const json& parameters) {
    json result;
    bool done = false;
    ((*users).*op)(
        parameters, [&](const std::string&, const json& response) { result = response, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return result;
  }
  std::shared_ptr<VZUserService> users = [] {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }();
};

TEST_F(DevServiceBookings, AddressListPagesTheSampleAccountsAddressesDefaultFirst) {
  login();
  auto first = list({{"user_id", "1"}}, false);
  ASSERT_TRUE(first && first->array);
  ASSERT_EQ(first->array->size(), 2u);
  EXPECT_EQ((*first->array)[0]->common_title, "家");
  EXPECT_EQ((*first->array)[0]->common_detail_address, "3号楼1201");
  EXPECT_TRUE((*first->array)[1]->hasContact());
  EXPECT_EQ(first->count, "2");
  auto next = list({{"user_id", "1"}}, true);
  ASSERT_TRUE(next && next->array);
  EXPECT_TRUE(next->array->empty());
  EXPECT_EQ(users->userCommonAddressIndex(), 1);

  EXPECT_FALSE(list({{"user_id", "2"}}, false));  // nobody reads another user's addresses
}

TEST_F(DevServiceBookings, AddressesAreAddedChangedAndDeletedAndOutliveARestart) {
  login();
  json added = call(&VZUserService::addCommonAddressWith, {{"id", 0},
                                                           {"user_id", "1"},
                                                           {"title", "人民广场"},
                                                           {"common_address", "黄浦区人民大道"},
                                                           {"detail_address", "5号"},
                                                           {"contact_name", "小兰"},
                                                           {"contact_mobile", "13700001111"},
                                                           {"profile_latitude", "31.20000000"},
                                                           {"profile_longitude", "121.47370000"}});
  ASSERT_TRUE(added.is_object());
  const int64_t id = added["content"]["id"].get<int64_t>();
  json changed = call(&VZUserService::updateCommonAddressWith, {{"id", id},
                                                                {"title", "人民广场"},
                                                                {"common_address", "黄浦区人民大道"},
                                                                {"detail_address", "6号"},
                                                                {"contact_name", "小兰"},
                                                                {"contact_mobile", "13700001111"}});
  ASSERT_TRUE(changed.is_object());

  ASSERT_TRUE(restart());
  login();
  auto page = list({{"user_id", "1"}}, false);
  ASSERT_TRUE(page && page->array);
  ASSERT_EQ(page->array->size(), 3u);
  EXPECT_EQ(page->count, "3");
  EXPECT_EQ(page->array->back()->common_address_id, id);
  EXPECT_EQ(page->array->back()->common_detail_address, "6号");
  EXPECT_EQ(page->array->back()->profile_latitude, "31.20000000");

  std::optional<std::shared_ptr<VZCommonAddressItem>> fallback;
  users->getDefaultCommonAddressWith(
      {{"user_id", "1"}}, [&](const std::string&, const std::shared_ptr<VZCommonAddressItem>& a) { fallback = a; },
      nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return fallback.has_value(); }, 10));
  ASSERT_TRUE(*fallback);
  EXPECT_EQ((*fallback)->common_title, "家");  // the default stays the default

  EXPECT_TRUE(call(&VZUserService::deleteCommonAddressWith, {{"id", id}}).is_object());
  EXPECT_TRUE(call(&VZUserService::deleteCommonAddressWith, {{"id", id}}).is_null());  // gone
  page = list({{"user_id", "1"}}, false);
  ASSERT_TRUE(page && page->array);
  EXPECT_EQ(page->array->size(), 2u);

  json count = call(&VZUserService::getUserOrderCount, {{"user_id", "1"}});
  ASSERT_TRUE(count.is_object());
  EXPECT_TRUE(count["content"]["count"].is_number_integer());
  // No such booking order of hers: refused, and only status 2 may be set.
  EXPECT_TRUE(call(&VZUserService::userCancelOrderByOrderId, {{"order_id", "LQP0"}}).is_null());
}

// Today in China's time as the time sheet gives a day ("2016-3-5").
std::string todayInChina() {
  const std::time_t t = std::time(nullptr) + 8 * 3600;
  std::tm d{};
  gmtime_r(&t, &d);
  return std::to_string(d.tm_year + 1900) + "-" + std::to_string(d.tm_mon + 1) + "-" + std::to_string(d.tm_mday);
}

TEST_F(DevServiceBookings, HomeShopsComeByDayHourSortAndKeywordAndABookedShopIsLeftOut) {
  auto shops = kit::make<VZShopService>();
  shops->init();
  auto search = [&](json p) {
    std::optional<VZShopService::ShopList> found;
    shops->searchStoreListToHome(
        p, false, [&](const std::string&, const VZShopService::ShopList& l) { found = l; },
        [&](const std::optional<kit::Error>&, const json&) { found = VZShopService::ShopList{}; });
    EXPECT_TRUE(lqtest::runUntil([&] { return found.has_value(); }, 10));
    return found.value_or(VZShopService::ShopList{});
  };
  const json form = {{"city", "杭州"},      {"latitude", 30.25f},
                     {"longitude", 120.2f}, {"service_day", todayInChina()},
                     {"service_time", 28},  {"order", "recommend*desc"}};
  const auto recommended = search(form);
  ASSERT_FALSE(recommended.empty());
  // The shops of the city that come to the home (the one serving only at home among them), and none
  // that serves only at its premises.
  std::set<std::string> names;
  for (const auto& shop : recommended) names.insert(shop->store_name.value_or(""));
  EXPECT_TRUE(names.count("杭州上门美甲"));
  EXPECT_FALSE(names.count("西湖指尖美甲"));
  EXPECT_FALSE(names.count("滨江小美甲"));

  json bySales = form;
  bySales["order"] = "sales_num*desc";
  const auto sold = search(bySales);
  ASSERT_EQ(sold.size(), recommended.size());
  for (size_t i = 1; i < sold.size(); ++i)
    EXPECT_GE(sold[i - 1]->subscribe_count.value_or(0), sold[i]->subscribe_count.value_or(0));

  json named = form;
  named["search_content"] = "上门";
  for (const auto& shop : search(named)) EXPECT_NE(shop->store_name->find("上门"), std::string::npos);

  // A half hour the shop's plan has booked today leaves the shop out; its hours bound the rest.
  const int64_t id = *recommended.front()->store_id;
  json plan;
  shops->getTimePlanWeek(
      {{"store_id", id}}, [&](const std::string&, const json& r) { plan = r; }, nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return !plan.is_null(); }, 10));
  const json busy = plan["week_busy_plan"];
  auto listed = [&](int64_t slot) {
    json p = form;
    p["service_time"] = slot;
    for (const auto& shop : search(p))
      if (shop->store_id == id) return true;
    return false;
  };
  if (busy.is_array() && !busy.empty() && !busy[0].empty()) {
    EXPECT_FALSE(listed(busy[0][0].get<int64_t>()));
  }
  EXPECT_FALSE(listed(2));  // 1:00 is outside every shop's hours
}

}  // namespace
