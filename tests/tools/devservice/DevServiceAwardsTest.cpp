// The recommendation programme against the development service: the sample account's statistics
// and rewarded friends read through the pay service, a share source and a message to a friend.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "pay/VZPayService.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"

namespace {

using nlohmann::json;

// Reads the award figures through the pay service's typed callbacks, and sends the sharing
// requests raw to compare their result codes. The expected amounts and friends are those of the
// sample account, so a change to its seeded data must be followed here.
class DevServiceAwards : public devtest::DevServiceTest {};

TEST_F(DevServiceAwards, StatisticsAndFriendsReadThroughThePayService) {
  login();
  auto pay = kit::make<VZPayService>();
  pay->init();
  std::shared_ptr<VZShareRedPacketStatusItem> stats;
  VZPayService::SharedList friends;
  // Both requests are under way at once and share this counter, so the wait ends only after two
  // answers in whatever order.
  int answers = 0;
  // Serves both requests and counts as an answer, so a failure is reported without waiting for the
  // time limit.
  auto failed = [&](const std::optional<kit::Error>&, const json& response) {
    ADD_FAILURE() << response.dump();
    ++answers;
  };
  pay->getSharedRedPacketStats(
      nullptr,
      [&](const std::string&, const std::shared_ptr<VZShareRedPacketStatusItem>& s) {
        stats = s;
        ++answers;
      },
      failed);
  pay->getSharedRedPacketsList(
      nullptr,
      [&](const std::string&, const VZPayService::SharedList& list) {
        friends = list;
        ++answers;
      },
      failed);
  ASSERT_TRUE(lqtest::runUntil([&] { return answers == 2; }, 10));
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->total, 2050);
  EXPECT_EQ(stats->money, 500);
  ASSERT_TRUE(stats->share_msg);
  // The shared address has to carry the id of the user who shares it.
  EXPECT_TRUE(stats->share_url && stats->share_url->find("src_user_id=1") != std::string::npos);
  ASSERT_EQ(friends.size(), 3u);
  EXPECT_EQ(friends[0]->value, 1050);
  EXPECT_TRUE(friends[0]->used);
  ASSERT_TRUE(friends[0]->user_info);
  EXPECT_TRUE(friends[0]->user_info->user_nick);
  EXPECT_FALSE(friends[1]->used);
}

TEST_F(DevServiceAwards, ShareSourcesAndMessagesNeedASessionAndAMobileNumber) {
  // The same request is sent before and after login, so only the session can explain the change
  // from 1000 to 1.
  EXPECT_EQ(codeOf(send("mapi/generate_share_source_red_packet")), "1000");
  login();
  EXPECT_EQ(codeOf(send("mapi/generate_share_source_red_packet")), "1");
  EXPECT_EQ(codeOf(send("mapi/send_share_msg", {{"mobilephone", "13912345678"}})), "1");
  // Seven digits instead of the eleven accepted above.
  const auto refused = send("mapi/send_share_msg", {{"mobilephone", "1391234"}});
  EXPECT_EQ(codeOf(refused), "9505");
  EXPECT_EQ(refused.response["message"], "手机号格式不对哦");
}

}  // namespace
