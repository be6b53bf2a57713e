// The sample account's service addresses through the user service against the development
// service: the list with her default first and its count, and another user's list refused.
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

}  // namespace
