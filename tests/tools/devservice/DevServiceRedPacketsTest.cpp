// Red packets against the development service: a shop packet taken once through the pay service, a
// code bound, and both found among the user's packets after a restart; one packet by its id, the
// packet a user shares and the reward of a paid order.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "pay/VZPayService.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

// Lets the tests call the app's own pay service as if it were synchronous: await runs an
// asynchronous call to its end, and the small helpers around it turn a failure into an empty list
// or a null packet. Requests the pay service is not used for are sent directly through the base
// fixture.
class DevServiceRedPackets : public DevServiceTest {
 protected:
  // A new service object for each call, so that nothing one of them may hold carries over to the
  // next.
  std::shared_ptr<VZPayService> pay() {
    auto s = kit::make<VZPayService>();
    s->init();
    return s;
  }
  // Result must be named by the caller, as it cannot be deduced from the lambda. op receives a
  // success and a failure callback and must pass both on; the value is empty when the call failed
  // or when neither callback came in time.
  template <class Result, class Op>
  std::optional<Result> await(Op op) {
    std::optional<Result> result;
    bool done = false;
    // Cleared first, so that after any call failure speaks of that call and not of an earlier one.
    failure.reset();
    op([&](const std::string&, const Result& r) { result = r, done = true; },
       [&](const std::optional<kit::Error>& e, const json&) { failure = e, done = true; });
    // A timeout is recorded as a test failure but does not stop here: the caller goes on with an
    // empty result.
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return result;
  }
  VZPayService::RedPacketList shopPackets(int64_t shop) {
    return await<VZPayService::RedPacketList>([&](auto ok, auto fail) {
             pay()->getStoreRedPacketsList({{"store_id", shop}, {"red_status", 0}, {"red_type", 0}}, false, ok, fail);
           })
        .value_or(VZPayService::RedPacketList{});
  }
  std::shared_ptr<VZRedPacketItem> detail(const std::string& id) {
    return await<std::shared_ptr<VZRedPacketItem>>([&](auto ok, auto fail) {
             pay()->getRedPacketsDetail({{"red_id", id}}, ok, fail);
           })
        .value_or(nullptr);
  }
  std::shared_ptr<VZRedPacketItem> reward(const std::string& orderId) {
    return await<std::shared_ptr<VZRedPacketItem>>([&](auto ok, auto fail) {
             pay()->getAwadRedPackeg({{"order_id", orderId}}, ok, fail);
           })
        .value_or(nullptr);
  }
  VZPayService::RedPacketList mine() {
    return await<VZPayService::RedPacketList>(
               [&](auto ok, auto fail) { pay()->getUserRedPacketsList(nullptr, false, ok, fail); })
        .value_or(VZPayService::RedPacketList{});
  }
  // Null when no packet has the code, so callers assert on it before reading its fields.
  static std::shared_ptr<VZRedPacketItem> byCode(const VZPayService::RedPacketList& reds, const std::string& code) {
    auto it = std::find_if(reds.begin(), reds.end(), [&](const auto& r) { return r->red_code == code; });
    return it == reds.end() ? nullptr : *it;
  }
  // The error of the latest await. It stays empty after a success, and also after a timeout, which
  // tells a refusal from silence.
  std::optional<kit::Error> failure;
};

TEST_F(DevServiceRedPackets, ATakenShopPacketAndABoundCodeAreHersAfterARestart) {
  login();
  auto before = shopPackets(5);
  ASSERT_FALSE(before.empty());
  const auto root = before[0];
  EXPECT_EQ(root->show_red, 1);
  // Copied as text before anything is taken, for the comparison with the list fetched afterwards.
  const std::string left = *root->red_remain_num;

  auto taken = await<json>([&](auto ok, auto fail) { pay()->getARedPacket({{"root_id", *root->red_id}}, ok, fail); });
  ASSERT_TRUE(taken);
  // The packet she gets is a copy with its own code, and that code is what finds it again after
  // the restart.
  const std::string copyCode = (*taken)["content"]["red_code"].get<std::string>();
  EXPECT_FALSE(await<json>([&](auto ok, auto fail) { pay()->getARedPacket({{"root_id", *root->red_id}}, ok, fail); }));
  ASSERT_TRUE(failure);  // once per user

  auto after = shopPackets(5);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0]->show_red, 0);
  // The remaining number is text and has to be parsed. It falls by exactly one although two takes
  // were sent, so the refused one cost the shop nothing.
  EXPECT_EQ(std::stoll(*after[0]->red_remain_num), std::stoll(left) - 1);

  auto bound = await<json>([&](auto ok, auto fail) {
    // The blanks around the code are deliberate: it is bound as LQ2026, the form in which byCode
    // finds it later. The second attempt without blanks is refused because the code is already
    // taken, and the third because it does not exist.
    pay()->bindRedPacketCodeToUser({{"red_code", " LQ2026 "}}, ok, fail);
  });
  ASSERT_TRUE(bound);
  EXPECT_FALSE(await<json>([&](auto ok, auto fail) {
    pay()->bindRedPacketCodeToUser({{"red_code", "LQ2026"}}, ok, fail);
  }));
  EXPECT_FALSE(await<json>([&](auto ok, auto fail) {
    pay()->bindRedPacketCodeToUser({{"red_code", "NOPE"}}, ok, fail);
  }));

  // The records fetched below can then come only from what the service had stored. The login is
  // repeated for the new run.
  ASSERT_TRUE(restart());
  login();
  const auto reds = mine();
  auto copy = byCode(reds, copyCode);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->red_type, 0);
  // The copy points back to the shop's packet it was taken from.
  EXPECT_EQ(copy->red_root_id, root->red_id);
  EXPECT_EQ(copy->red_status, 1);
  ASSERT_TRUE(copy->store_info);
  EXPECT_EQ(copy->store_info->store_id, 5);
  auto code = byCode(reds, "LQ2026");
  ASSERT_TRUE(code);
  // A bound code gives a packet of red_type 1 without a shop, while the shop's packet above has
  // red_type 0 and carries its shop.
  EXPECT_EQ(code->red_type, 1);
  EXPECT_EQ(code->red_value, "8.00");
  EXPECT_FALSE(code->store_info);
}

TEST_F(DevServiceRedPackets, TheSampleAccountHoldsPacketsOfEachKindAndState) {
  login();
  const auto reds = mine();
  // Two types by three states make six combinations, so eight packets cover each with two to
  // spare.
  ASSERT_EQ(reds.size(), 8u);
  for (int64_t type : {0, 1}) {
    for (int64_t status : {1, 2, 3}) {
      EXPECT_TRUE(std::any_of(reds.begin(), reds.end(),
                              [&](const auto& r) { return r->red_type == type && r->red_status == status; }))
          << type << " " << status;
    }
  }
  // Narrowed to one shop, status and type, which leaves two of the eight.
  const auto usable = await<VZPayService::RedPacketList>([&](auto ok, auto fail) {
    pay()->getUserRedPacketsList({{"red_status", "1"}, {"store_id", 10}, {"red_type", "1"}}, false, ok, fail);
  });
  ASSERT_TRUE(usable);
  ASSERT_EQ(usable->size(), 2u);
  EXPECT_EQ((*usable)[0]->display, "1");
}

TEST_F(DevServiceRedPackets, OnePacketTheSharedPacketAndAPurchaseRewardReadThroughThePayService) {
  // Signed out: one packet of a shop is served, the shared packet and a reward are not.
  const auto root = shopPackets(5).at(0);
  auto shops = detail(*root->red_id);
  ASSERT_TRUE(shops);
  EXPECT_EQ(shops->red_id, root->red_id);
  EXPECT_EQ(shops->red_remain_num, root->red_remain_num);
  EXPECT_TRUE(shops->red_min_order_val);  // read from "extra"
  // Both requests need a signed-in user and are refused with the same code, although the reward's
  // order exists and is paid.
  EXPECT_EQ(codeOf(send("mapi/generate_one_shared_red_packet")), "1000");
  EXPECT_EQ(codeOf(send("mapi/get_purchase_reward_red_packet", {{"order_id", "LQ20261210001"}})), "1000");
  EXPECT_FALSE(detail("nope"));
  ASSERT_TRUE(failure);

  login();
  // The reward of the paid order, given once; an unpaid order, or another's, earns none.
  auto first = reward("LQ20261210001");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->red_type, 1);
  EXPECT_EQ(first->red_name, "甲漆坊奖励红包");
  EXPECT_EQ(first->red_value, "5.00");
  EXPECT_EQ(first->red_status, 1);
  auto again = reward("LQ20261210001");
  ASSERT_TRUE(again);
  // Asking again returns the packet already given, and the count further down confirms that she
  // holds it once and not twice.
  EXPECT_EQ(again->red_id, first->red_id);
  // The first order is still unpaid at this point and the second does not exist; both come back as
  // null.
  EXPECT_FALSE(reward("LQ20261210002"));
  EXPECT_FALSE(reward("LQ-nobody"));
  const auto reds = mine();
  EXPECT_EQ(std::count_if(reds.begin(), reds.end(), [&](const auto& r) { return r->red_id == first->red_id; }), 1);
  auto held = detail(*first->red_id);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->red_value, "5.00");
  // The condition for using the packet comes back only as text, like its value.
  EXPECT_EQ(held->red_min_order_val, "50");

  // The shared packet: the same one on every request, and readable by its id.
  auto shared = await<json>([&](auto ok, auto fail) { pay()->getShareRedPackeg(nullptr, ok, fail); });
  ASSERT_TRUE(shared);
  const std::string sharedId = (*shared)["content"]["red_id"].get<std::string>();
  auto sharedAgain = await<json>([&](auto ok, auto fail) { pay()->getShareRedPackeg(nullptr, ok, fail); });
  ASSERT_TRUE(sharedAgain);
  EXPECT_EQ((*sharedAgain)["content"]["red_id"], sharedId);
  auto friendsPacket = detail(sharedId);
  ASSERT_TRUE(friendsPacket);
  EXPECT_EQ(friendsPacket->red_type, 1);
  EXPECT_EQ(friendsPacket->red_value, "5");
}

// A purchase reward goes with its order's refund when the order is refunded whole and the reward
// is unused: the 9.90 experience bought, its reward taken and the voucher refunded leaves no packet
// to spend. An order refunded in part keeps its reward.
TEST_F(DevServiceRedPackets, AWholeRefundWithdrawsTheOrdersUnusedReward) {
  login();
  auto refund = [&](const std::string& order, const std::string& items) {
    return codeOf(send("api/add_to_refund", {{"order_id", order}, {"items_list", items}, {"reason", "其他原因"}}));
  };
  // The sample order starts unpaid and would earn nothing, so it is paid first.
  ASSERT_EQ(codeOf(send("api/pay_order",
                        {{"order_id", "LQ20261210002"}, {"third_party", "balance"}, {"user_pwd", "123456"}})),
            "1");
  auto whole = reward("LQ20261210002");
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->red_status, 1);
  // The refund names single voucher codes, and the id of this one was made at payment, so it has
  // to be looked up.
  const auto codes = send("api/get_one_order", {{"order_id", "LQ20261210002"}}).response["content"]["items_list"];
  ASSERT_EQ(codes.size(), 1u);
  // A code is named by kind, order and item joined with underscores; several are separated by
  // commas, as in the partial refund below.
  ASSERT_EQ(refund("LQ20261210002", "coupons_LQ20261210002_" + lq::convert::describe(codes[0]["item_id"])), "1");
  auto withdrawn = detail(*whole->red_id);
  ASSERT_TRUE(withdrawn);
  // The packet can still be read by its id, but its status has gone from 1, usable, to 3.
  EXPECT_EQ(withdrawn->red_status, 3);
  EXPECT_FALSE(reward("LQ20261210002")) << "an order refunded whole earns none";
  // The status alone is not enough: the list offered for spending must not contain it either.
  const auto usable = send("mapi/get_user_red_packets", {{"store_id", "1"}, {"red_status", "1"}, {"red_type", "1"}});
  for (const auto& r : usable.response["content"]["red_list"]) EXPECT_NE(r["red_id"], *whole->red_id);

  // Of the order of four, one used and one refunded: its two unused codes refunded, the reward stays.
  auto kept = reward("LQ20261210001");
  ASSERT_TRUE(kept);
  ASSERT_EQ(refund("LQ20261210001", "coupons_LQ20261210001_9001,coupons_LQ20261210001_9002"), "1");
  auto after = detail(*kept->red_id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->red_status, 1);
}

// A reward an unpaid booking holds when its order is refunded whole is not hers again when the
// booking is cancelled: it is withdrawn then, as it would have been had it lain unused.
TEST_F(DevServiceRedPackets, ARewardABookingHeldThroughTheWholeRefundIsWithdrawnWhenTheBookingIsCancelled) {
  login();
  ASSERT_EQ(codeOf(send("api/pay_order",
                        {{"order_id", "LQ20261210002"}, {"third_party", "balance"}, {"user_pwd", "123456"}})),
            "1");
  auto packet = reward("LQ20261210002");
  ASSERT_TRUE(packet);
  // The packet is attached through red_list as its code and its id; the code of a reward is RW
  // followed by the order's id. Mode 1 and the unpaid state leave the booking open, so it holds
  // the packet without having spent it.
  const auto booking = send("api/add_to_order", {{"goods_list", "subscribe_28_1"},
                                                 {"goods_id", "28"},
                                                 {"store_id", "10"},
                                                 {"username", "小甲酱"},
                                                 {"mobile_phone", "13800138000"},
                                                 {"subscribe_time", chinaTime(1, 14)},
                                                 {"order_price", "58.50"},
                                                 {"mode", "1"},
                                                 {"red_list", "RWLQ20261210002_" + *packet->red_id}});
  ASSERT_EQ(codeOf(booking), "1") << booking.response.dump();
  // Held by the booking, the packet reads 2. This has to be so before the refund, or the test
  // would only repeat the case of an unused reward.
  ASSERT_EQ(detail(*packet->red_id)->red_status, 2);
  const auto codes = send("api/get_one_order", {{"order_id", "LQ20261210002"}}).response["content"]["items_list"];
  ASSERT_EQ(codes.size(), 1u);
  // The refund goes through although its reward is tied up in the booking; the packet is dealt
  // with later, at the cancelling.
  ASSERT_EQ(codeOf(send("api/add_to_refund",
                        {{"order_id", "LQ20261210002"},
                         {"items_list", "coupons_LQ20261210002_" + lq::convert::describe(codes[0]["item_id"])},
                         {"reason", "其他原因"}})),
            "1");
  // Cancelling would normally free the packet for use again. The status sent here is the
  // booking's, not the packet's, though both happen to be 2.
  ASSERT_EQ(codeOf(send("mapi/set_subscribe_order_by_orderid",
                        {{"order_id", booking.response["content"]["order_id"]}, {"status", "2"}})),
            "1");
  // It goes from 2 straight to 3 and not back to 1, since the order that earned it has been
  // refunded whole.
  EXPECT_EQ(detail(*packet->red_id)->red_status, 3);
  // Asked for the same shop and goods as the booking, where the packet was accepted before, so its
  // absence cannot be put down to a shop it does not fit.
  const auto usable = send("mapi/get_user_red_packets", {{"store_id", "10"}, {"goods_id", "28"}});
  for (const auto& r : usable.response["content"]["red_list"]) EXPECT_NE(r["red_id"], *packet->red_id);
}

}  // namespace
