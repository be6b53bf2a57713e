// The messaging connection a screen makes after a sign-in, what becomes of it after an error or a
// rejected token, and the chat requests of the service.
#include "ChatFixture.h"
#include "chat/VZChatService.h"
#include "common/SDKCallLog.h"

namespace chattest {
namespace {

class ChatConnection : public ChatTest {
 protected:
  static size_t connects() {
    size_t n = 0;
    for (const auto& call : SDKCallLog::shared().callsOf("RCIM")) n += call.operation == "connectWithToken";
    return n;
  }
  static std::shared_ptr<VZBaseVC> screen() {
    auto s = kit::make<VZBaseVC>();
    s->initWithShowBackButton(true);
    return s;
  }
};

TEST_F(ChatConnection, AFailedConnectionIsMadeAgainByTheScreensNextSignIn) {
  struct Row {
    const char* name;
    RCIM::ConnectOutcome outcome;
    bool connectedAfter;
    bool tokenKept;
  };
  const Row rows[] = {
      {"success", RCIM::ConnectOutcome::Success, true, true},
      {"error", RCIM::ConnectOutcome::Error, false, true},
      {"rejected token", RCIM::ConnectOutcome::TokenIncorrect, false, false},
  };
  service.onJson("mapi/get_user_token", answer({{"token", "new-tok"}}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto session = GlobalDataModel::sharedInstance();
    session->setUser_token(std::string("tok"));
    RCIM::sharedRCIM()->setConnectOutcomeForTests(row.outcome, 31004);
    SDKCallLog::shared().clear();
    auto s = screen();
    s->connectIMToken();
    EXPECT_TRUE(s->isConnected()) << "one attempt at a time";
    settle();
    EXPECT_EQ(s->isConnected(), row.connectedAfter);
    EXPECT_EQ(session->user_token().has_value(), row.tokenKept);

    // The next sign-in on the same screen: the stored token, or a new one from the service.
    RCIM::sharedRCIM()->setConnectOutcomeForTests(RCIM::ConnectOutcome::Success);
    service.clearRequests();
    if (row.tokenKept) {
      s->connectIMToken();
    } else {
      s->getUserToken();
      ASSERT_TRUE(waitFor("mapi/get_user_token", 1));
      ASSERT_TRUE(lqtest::runUntil([&] { return session->user_token() == "new-tok"; }));
    }
    settle();
    EXPECT_EQ(connects(), row.connectedAfter ? 1u : 2u);
    EXPECT_TRUE(s->isConnected());
  }
}

TEST_F(ChatConnection, ChatRequestsSendOnlyTheirOwnKeys) {
  const json parameters{{"watchpeerIds", "s1,s2"}, {"recv_uid", "12"},    {"app_id", 1}, {"msg", "你好"},
                        {"title", "甲漆坊"},       {"chat_peers", "s12"}, {"other", "x"}};
  using Send = void (VZChatService::*)(const json&, VZBaseNetService::Success, VZBaseNetService::Failure);
  struct Row {
    Send send;
    const char* path;
    std::vector<std::string> keys;
  };
  const Row rows[] = {
      {&VZChatService::generateChatSignature, "mapi/generate_chat_signature", {"watchpeerIds"}},
      {&VZChatService::pushChatMessage, "mapi/push_chat_message", {"recv_uid", "app_id", "msg", "title"}},
      {&VZChatService::kGetUserChatInfo, "mapi/push_chat_message", {"chat_peers"}},
  };
  const std::vector<std::string> all{"watchpeerIds", "recv_uid", "app_id", "msg", "title", "chat_peers", "other"};
  service.onJson("mapi/generate_chat_signature", answer({{"signature", "sig"}}));
  service.on("mapi/push_chat_message", {500, "{}"});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    service.clearRequests();
    auto chat = kit::make<VZChatService>();
    chat->init();
    std::optional<json> answered;
    bool failed = false;
    ((*chat).*row.send)(
        parameters, [&](const std::string&, const json& response) { answered = response; },
        [&](const std::optional<kit::Error>&, const json&) { failed = true; });
    ASSERT_TRUE(lqtest::runUntil([&] { return answered || failed; }));
    const auto sent = requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u);
    for (const auto& key : all) {
      const bool expected = std::find(row.keys.begin(), row.keys.end(), key) != row.keys.end();
      EXPECT_EQ(sent[0].hasField(key), expected) << key;
    }
    if (std::string(row.path) == "mapi/generate_chat_signature") {
      ASSERT_TRUE(answered);
      EXPECT_EQ((*answered)["content"]["signature"], "sig") << "the whole answer, unchanged";
    } else {
      EXPECT_TRUE(failed);
    }
  }
}

}  // namespace
}  // namespace chattest
