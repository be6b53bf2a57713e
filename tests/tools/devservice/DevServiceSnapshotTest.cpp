// Order snapshots from the development service: the goods a booking of the sample account booked,
// the deal one of its group-deal orders bought, read as the snapshot pages read them; another
// user's order or an unknown one has none.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "shop/VZShopService.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

class DevServiceSnapshot : public DevServiceTest {
 protected:
  // The snapshot of the order, or nothing after a failure.
  std::optional<VZShopService::Snapshot> snapshot(const std::string& orderId, bool voucher) {
    auto shops = kit::make<VZShopService>();
    shops->init();
    std::optional<VZShopService::Snapshot> result;
    bool done = false;
    json parameters = {{"order_id", orderId}};
    if (voucher) parameters["type"] = "voucher";
    shops->getGoodsSnapshot(
        parameters, [&](const std::string&, const VZShopService::Snapshot& s) { result = s, done = true; },
        [&](const std::optional<kit::Error>&, const json& response) { failure = response, done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return result;
  }
  json failure;
};

TEST_F(DevServiceSnapshot, ABookingGivesItsGoodsAndADealOrderItsDeal) {
  login();
  auto booked = snapshot("LQB20261218001", false);
  ASSERT_TRUE(booked);
  auto goods = std::get<std::shared_ptr<VZSubscribeListItem>>(*booked);
  ASSERT_TRUE(goods && goods->goods_id && goods->store_info);
  EXPECT_EQ(goods->store_info->store_id, 2) << "the booking's goods is of the second shop";
  EXPECT_TRUE(goods->status);

  auto bought = snapshot("LQ20261210001", true);
  ASSERT_TRUE(bought);
  auto deal = std::get<std::shared_ptr<VZCouponsItem>>(*bought);
  ASSERT_TRUE(deal);
  EXPECT_TRUE(deal->extinfo) << "the deal page's cover, remark and rules";
  EXPECT_EQ(deal->coupons_status, 4);
}

TEST_F(DevServiceSnapshot, OnlyTheSignedInUsersOwnOrdersHaveASnapshot) {
  EXPECT_FALSE(snapshot("LQB20261218001", false)) << "signed out";
  login();
  EXPECT_FALSE(snapshot("LQ-NO-SUCH-ORDER", false));
  EXPECT_EQ(failure.value("message", ""), "订单不存在");
  EXPECT_FALSE(snapshot("' OR 1=1 --", true));
}

}  // namespace
