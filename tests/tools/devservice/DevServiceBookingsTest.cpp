// The sample account's service addresses through the user service against the development
// service: the list with her default first and its count, and another user's list refused; adding,
// changing and deleting an address, the booking count and the cancelling of a booking order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "service/VZCommonAddressItem.h"
#include "service/VZUserService.h"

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
  EXPECT_EQ(users->commonAddressPageIndex(), 1);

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

}  // namespace
