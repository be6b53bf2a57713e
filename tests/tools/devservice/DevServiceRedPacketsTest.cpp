// Red packets against the development service: a shop packet taken once through the pay service, a
// code bound, and both found among the user's packets after a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "pay/VZPayService.h"
#include "promo/VZRedPacketItem.h"
#include "service/VZShopProfileItem.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

class DevServiceRedPackets : public DevServiceTest {
 protected:
  std::shared_ptr<VZPayService> pay() {
    auto s = kit::make<VZPayService>();
    s->init();
    return s;
  }
  template <class Result, class Op>
  std::optional<Result> await(Op op) {
    std::optional<Result> result;
    bool done = false;
    failure.reset();
    op([&](const std::string&, const Result& r) { result = r, done = true; },
       [&](const std::optional<kit::Error>& e, const json&) { failure = e, done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return result;
  }
  VZPayService::RedPacketList shopPackets(int64_t shop) {
    return await<VZPayService::RedPacketList>([&](auto ok, auto fail) {
             pay()->getStoreRedPacketsList({{"store_id", shop}, {"red_status", 0}, {"red_type", 0}}, false, ok, fail);
           })
        .value_or(VZPayService::RedPacketList{});
  }
  VZPayService::RedPacketList mine() {
    return await<VZPayService::RedPacketList>(
               [&](auto ok, auto fail) { pay()->getUserRedPacketsList(nullptr, false, ok, fail); })
        .value_or(VZPayService::RedPacketList{});
  }
  static std::shared_ptr<VZRedPacketItem> byCode(const VZPayService::RedPacketList& reds, const std::string& code) {
    auto it = std::find_if(reds.begin(), reds.end(), [&](const auto& r) { return r->red_code == code; });
    return it == reds.end() ? nullptr : *it;
  }
  std::optional<kit::Error> failure;
};

TEST_F(DevServiceRedPackets, ATakenShopPacketAndABoundCodeAreHersAfterARestart) {
  login();
  auto before = shopPackets(5);
  ASSERT_FALSE(before.empty());
  const auto root = before[0];
  EXPECT_EQ(root->show_red, 1);
  const std::string left = *root->red_remain_num;

  auto taken = await<json>([&](auto ok, auto fail) { pay()->getARedPacket({{"root_id", *root->red_id}}, ok, fail); });
  ASSERT_TRUE(taken);
  const std::string copyCode = (*taken)["content"]["red_code"].get<std::string>();
  EXPECT_FALSE(await<json>([&](auto ok, auto fail) { pay()->getARedPacket({{"root_id", *root->red_id}}, ok, fail); }));
  ASSERT_TRUE(failure);  // once per user

  auto after = shopPackets(5);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0]->show_red, 0);
  EXPECT_EQ(std::stoll(*after[0]->red_remain_num), std::stoll(left) - 1);

  auto bound = await<json>([&](auto ok, auto fail) {
    pay()->bindRedPacketCodeToUser({{"red_code", " LQ2026 "}}, ok, fail);
  });
  ASSERT_TRUE(bound);
  EXPECT_FALSE(await<json>([&](auto ok, auto fail) {
    pay()->bindRedPacketCodeToUser({{"red_code", "LQ2026"}}, ok, fail);
  }));
  EXPECT_FALSE(await<json>([&](auto ok, auto fail) {
    pay()->bindRedPacketCodeToUser({{"red_code", "NOPE"}}, ok, fail);
  }));

  ASSERT_TRUE(restart());
  login();
  const auto reds = mine();
  auto copy = byCode(reds, copyCode);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->red_type, 0);
  EXPECT_EQ(copy->red_root_id, root->red_id);
  EXPECT_EQ(copy->red_status, 1);
  ASSERT_TRUE(copy->store_info);
  EXPECT_EQ(copy->store_info->store_id, 5);
  auto code = byCode(reds, "LQ2026");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->red_type, 1);
  EXPECT_EQ(code->red_value, "8.00");
  EXPECT_FALSE(code->store_info);
}

TEST_F(DevServiceRedPackets, TheSampleAccountHoldsPacketsOfEachKindAndState) {
  login();
  const auto reds = mine();
  ASSERT_EQ(reds.size(), 8u);
  for (int64_t type : {0, 1}) {
    for (int64_t status : {1, 2, 3}) {
      EXPECT_TRUE(std::any_of(reds.begin(), reds.end(),
                              [&](const auto& r) { return r->red_type == type && r->red_status == status; }))
          << type << " " << status;
    }
  }
  const auto usable = await<VZPayService::RedPacketList>([&](auto ok, auto fail) {
    pay()->getUserRedPacketsList({{"red_status", "1"}, {"store_id", 10}, {"red_type", "1"}}, false, ok, fail);
  });
  ASSERT_TRUE(usable);
  ASSERT_EQ(usable->size(), 2u);
  EXPECT_EQ((*usable)[0]->display, "1");
}

}  // namespace
