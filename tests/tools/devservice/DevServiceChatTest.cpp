// The chat against the development service: the messaging token of a sign-in, the connection it
// makes, the parties of the chat list and the chat requests.
#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "chat/VZChatCell.h"
#include "chat/VZChatService.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Label.h"
#include "rongcloud/RCIMClient.h"
#include "tools/devservice/DevServiceFixture.h"
#include "ui/base/VZBaseVC.h"

namespace devtest {
namespace {

using Chat = DevServiceTest;

std::vector<std::string> connectedTokens() {
  std::vector<std::string> out;
  for (const auto& call : SDKCallLog::shared().callsOf("RCIM"))
    if (call.operation == "connectWithToken") out.push_back(call.arguments.at(0));
  return out;
}

std::shared_ptr<VZBaseVC> screen() {
  auto s = kit::make<VZBaseVC>();
  s->initWithShowBackButton(true);
  return s;
}

TEST_F(Chat, ASignInConnectsWithTheUsersOwnTokenGivenOrFetched) {
  SDKCallLog::shared().clear();
  json content = login();
  ASSERT_TRUE(content["token"].is_string());
  const std::string token = content["token"];
  EXPECT_EQ(token.rfind("im-1-", 0), 0u) << token;
  auto first = screen();
  vzaccount::takeIMToken(*first, content);
  EXPECT_EQ(connectedTokens(), std::vector<std::string>{token});
  ASSERT_TRUE(RCIMClient::sharedRCIMClient()->currentUserInfo());
  EXPECT_EQ(RCIMClient::sharedRCIMClient()->currentUserInfo()->userId, "s1");

  // A sign-in answer without a token: the screen asks for it and gets the same one.
  GlobalDataModel::sharedInstance()->setUser_token(std::nullopt);
  auto second = screen();
  vzaccount::takeIMToken(*second, json{{"token", "null"}});
  ASSERT_TRUE(lqtest::runUntil([&] { return connectedTokens().size() == 2; }, 10));
  EXPECT_EQ(connectedTokens()[1], token);
  EXPECT_EQ(GlobalDataModel::sharedInstance()->user_token(), token);
}

TEST_F(Chat, AShopConversationRowShowsItsOwnersName) {
  login();
  auto cell = kit::make<VZChatCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "chatListCell");
  RCConversation shop;
  shop.targetId = "b1";
  cell->fillChatData(shop);
  ASSERT_TRUE(lqtest::runUntil([&] { return cell->userInfo() != nullptr; }, 10));
  EXPECT_EQ(cell->lblName()->text(), "小甲酱");
}

TEST_F(Chat, TheChatRequestsAnswerWithTheirFields) {
  login();
  auto run = [](auto request) {
    auto service = kit::make<VZChatService>();
    service->init();
    svc::Outcome o;
    request(
        *service, [&o](const std::string& p, const json& r) { ++o.successes, o.path = p, o.response = r; },
        [&o](const std::optional<kit::Error>& e, const json& r) { ++o.failures, o.error = e, o.response = r; });
    EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
    return o;
  };
  auto signature = run([](VZChatService& s, auto ok, auto fail) {
    s.generateChatSignature({{"watchpeerIds", "s2,b3"}}, ok, fail);
  });
  ASSERT_EQ(signature.successes, 1) << signature.response.dump();
  EXPECT_EQ(signature.response["content"]["signature"].get<std::string>().size(), 32u);

  auto pushed = run([](VZChatService& s, auto ok, auto fail) {
    s.pushChatMessage({{"recv_uid", "2"}, {"app_id", 1}, {"msg", "你好"}, {"title", "甲漆坊"}}, ok, fail);
  });
  EXPECT_EQ(pushed.successes, 1) << pushed.response.dump();
  auto nobody = run([](VZChatService& s, auto ok, auto fail) {
    s.pushChatMessage({{"recv_uid", "99999"}, {"app_id", 1}, {"msg", "你好"}, {"title", "甲漆坊"}}, ok, fail);
  });
  EXPECT_EQ(nobody.successes, 0);

  auto peers = run([](VZChatService& s, auto ok, auto fail) {
    s.kGetUserChatInfo({{"chat_peers", "s2,b1,x"}}, ok, fail);
  });
  ASSERT_EQ(peers.successes, 1) << peers.response.dump();
  ASSERT_EQ(peers.response["content"].size(), 2u);
  EXPECT_EQ(peers.response["content"][1]["peer"], "b1");
  EXPECT_EQ(peers.response["content"][1]["user_nick"], "小甲酱");
}

}  // namespace
}  // namespace devtest
