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

// Checks the messaging connection, a chat list row and the chat requests against the running
// service. This helper picks the tokens given to connectWithToken out of the shared SDK call log,
// in call order, so a test can count connections and compare their tokens. Because that log is
// shared, a test that counts has to clear it first. The private message tests post to the service
// directly and change accounts by replacing the session in GlobalDataModel.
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
  // Drops connections logged earlier, which would upset the counts below.
  SDKCallLog::shared().clear();
  json content = login();
  ASSERT_TRUE(content["token"].is_string());
  const std::string token = content["token"];
  // rfind with position 0 is a prefix test: the token begins with the id of user 1.
  EXPECT_EQ(token.rfind("im-1-", 0), 0u) << token;
  auto first = screen();
  vzaccount::takeIMToken(*first, content);
  EXPECT_EQ(connectedTokens(), std::vector<std::string>{token});
  ASSERT_TRUE(RCIMClient::sharedRCIMClient()->currentUserInfo());
  // The messaging id is the user id with a letter in front: user 1 is "s1" here.
  EXPECT_EQ(RCIMClient::sharedRCIMClient()->currentUserInfo()->userId, "s1");

  // A sign-in answer without a token: the screen asks for it and gets the same one.
  GlobalDataModel::sharedInstance()->setUser_token(std::nullopt);
  auto second = screen();
  // The token is the text "null", not a JSON null, and has to be treated as missing.
  vzaccount::takeIMToken(*second, json{{"token", "null"}});
  // The first connection is still in the log, so the fetched token shows up as the second entry.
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
  // The conversation holds just a target id. The owner's name arrives later, so the label is read
  // once the user info is there.
  ASSERT_TRUE(lqtest::runUntil([&] { return cell->userInfo() != nullptr; }, 10));
  EXPECT_EQ(cell->lblName()->text(), "小甲酱");
}

TEST_F(Chat, TheChatRequestsAnswerWithTheirFields) {
  login();
  // Makes a service for one request and keeps it alive until a callback has counted. The request
  // is passed in as a lambda, so the same waiting serves the different service methods.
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
  // Differs from the request before it in the recipient alone, so the unknown recipient is what
  // keeps it from succeeding.
  auto nobody = run([](VZChatService& s, auto ok, auto fail) {
    s.pushChatMessage({{"recv_uid", "99999"}, {"app_id", 1}, {"msg", "你好"}, {"title", "甲漆坊"}}, ok, fail);
  });
  EXPECT_EQ(nobody.successes, 0);

  auto peers = run([](VZChatService& s, auto ok, auto fail) {
    s.kGetUserChatInfo({{"chat_peers", "s2,b1,x"}}, ok, fail);
  });
  ASSERT_EQ(peers.successes, 1) << peers.response.dump();
  // Three peers were asked for: "x" is left out without failing the request, and s2 and b1 keep
  // their order, so b1 is at index 1.
  ASSERT_EQ(peers.response["content"].size(), 2u);
  EXPECT_EQ(peers.response["content"][1]["peer"], "b1");
  EXPECT_EQ(peers.response["content"][1]["user_nick"], "小甲酱");
}

// A private message of one account reaches the other, who reads it once signed in; the sender gets
// the service's automatic answer. Messages to nobody, to oneself, blank or too long are refused.
TEST_F(Chat, APrivateMessageReachesTheOtherAccountWhenItSignsIn) {
  const std::string mobile = "13912345671";
  ASSERT_EQ(send("mapi/send_reg_code", {{"ccode", "86"}, {"mobilephone", mobile}, {"device_token", "dev"}}).successes,
            1);
  ASSERT_EQ(send("mapi/register", {{"username", mobile}, {"password1", "pw1"}, {"vcode", "246810"}}).successes, 1);
  auto other = send("mapi/login", {{"username", mobile}, {"password", "pw1"}, {"app_id", 1}});
  ASSERT_EQ(other.successes, 1) << other.response.dump();
  const std::string otherId = lq::convert::describe(other.response["content"]["user_id"]);
  // From here the requests come from the new account; the sample account is its peer, b1.
  GlobalDataModel::sharedInstance()->setUserSession(other.response["content"].value("session_id", ""));

  auto sent = send("mapi/dev_chat_send", {{"target_id", "b1"}, {"content", "周六下午可以做吗"}});
  ASSERT_EQ(sent.successes, 1) << sent.response.dump();
  EXPECT_FALSE(sent.response["content"].value("answer", "").empty());
  // A well-formed or malformed id that names nobody answers 9404; an empty target, the sender's
  // own id and blank text answer 9505.
  const struct {
    std::string target, content, code;
  } refused[] = {{"b99999", "你好", "9404"},
                 {"x1", "你好", "9404"},
                 {"", "你好", "9505"},
                 {"b" + otherId, "你好", "9505"},
                 {"b1", "  ", "9505"}};
  for (const auto& r : refused)
    EXPECT_EQ(codeOf(send("mapi/dev_chat_send", {{"target_id", r.target}, {"content", r.content}})), r.code)
        << r.target << " " << r.content;
  EXPECT_EQ(codeOf(send("mapi/dev_chat_send", {{"target_id", "b1"}, {"content", std::string(2001, 'a')}})), "9505");
  auto mine = send("mapi/dev_chat_messages").response["content"];
  // One entry: the refused messages were not kept, and the automatic answer, returned with the
  // send, is not listed.
  ASSERT_EQ(mine.size(), 1u) << mine.dump();
  EXPECT_EQ(mine[0]["peer"], "b1");
  EXPECT_EQ(mine[0]["mine"], 1);

  login();
  auto theirs = send("mapi/dev_chat_messages").response["content"];
  ASSERT_EQ(theirs.size(), 1u) << theirs.dump();
  // The same message seen from the other side: the peer is now the sender and mine is 0.
  EXPECT_EQ(theirs[0]["peer"], "b" + otherId);
  EXPECT_EQ(theirs[0]["content"], "周六下午可以做吗");
  EXPECT_EQ(theirs[0]["mine"], 0);
  // A present-day time in seconds is about 1.7 thousand million, far below this bound, so a value
  // in seconds would fail.
  EXPECT_GT(theirs[0]["sent_time"].get<int64_t>(), 1000000000000) << "milliseconds";
}

// One account sends twenty private messages a minute at most: the next is refused with a clear
// message and not kept.
TEST_F(Chat, AnAccountSendsTwentyPrivateMessagesAMinuteAtMost) {
  login();
  // The limit is per minute, so these sends and the one after them have to fall within the same
  // minute. Stopping at the first refusal shows which message met the limit too early.
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(codeOf(send("mapi/dev_chat_send", {{"target_id", "b2"}, {"content", "第" + std::to_string(i) + "条"}})),
              "1")
        << i;
  // Goes to b3 instead of b2: the limit counts what the account sends, not what one peer receives.
  const auto refused = send("mapi/dev_chat_send", {{"target_id", "b3"}, {"content", "还有一条"}});
  EXPECT_EQ(codeOf(refused), "9505") << refused.response.dump();
  EXPECT_EQ(refused.response.value("message", ""), "发送太频繁，请稍后再试");
  const auto mine = send("mapi/dev_chat_messages").response["content"];
  // The count and the loop together show that the refused message was not stored in place of an
  // accepted one.
  EXPECT_EQ(mine.size(), 20u);
  for (const auto& m : mine) EXPECT_NE(m["content"], "还有一条");
}

}  // namespace
}  // namespace devtest
