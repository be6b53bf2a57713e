#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

#include "chat/VZChatListVC.h"
#include "kit/system/Reachability.h"
#include "rongcloud/RCIM.h"
#include "rongcloud/RCIMClient.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"
#include "ui/base/VZBaseVC.h"
#include "ui/routes/VZChatRoutes.h"

namespace chattest {

using nlohmann::json;

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// The user-home answer of a party.
inline std::string profile(const std::string& id, const std::string& nick, const std::string& image = "") {
  json content{{"user_id", id}, {"user_nick", nick}};
  if (!image.empty()) content["user_image"] = image;
  return answer(content);
}

inline std::shared_ptr<RCMessageContent> text(const std::string& t) {
  auto m = std::make_shared<RCTextMessage>();
  m->content = t;
  return m;
}

inline RCConversation conversation(const std::string& targetId, std::shared_ptr<RCMessageContent> last,
                                   int64_t sentTime = 1465990000000) {
  RCConversation c;
  c.targetId = targetId;
  c.lastestMessage = std::move(last);
  c.sentTime = sentTime;
  return c;
}

// The signed-in sample user 501 ("我") against the loopback service, with a first screen in a
// navigation controller that hosts the chat list as the message list does.
class ChatTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto session = GlobalDataModel::sharedInstance();
    session->setUserId(std::string("501"));
    session->setUserSession(std::string("s"));
    session->setUserNick(std::string("我"));
    RCIMClient::sharedRCIMClient()->setConversationsForTests({});
  }

  // The chat list as page 0 of a parent screen, loaded.
  std::shared_ptr<VZChatListVC> openList() {
    parent = kit::make<VZBaseVC>();
    parent->initWithShowBackButton(false);
    show(parent);
    list = std::dynamic_pointer_cast<VZChatListVC>(VZRoutes::chatList({}));
    list->setParentVC(parent);
    list->view()->setFrame(parent->view()->bounds());
    parent->view()->addSubview(list->view());
    settle();
    return list;
  }
  // Runs the loop a little and moves the clock past the header's animations.
  void settle() {
    lqtest::runUntil([] { return false; }, 0.1);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    if (window) window->layoutIfNeeded();
  }
  // Answers the held user-home requests, each with the party its "host_id" names (a failure for a
  // host not named).
  void answerParties(const std::map<std::string, std::string>& nicks, size_t count) {
    ASSERT_TRUE(service.waitForHeld("mapi/home", count));
    const auto held = service.requestsTo("mapi/home");
    for (size_t i = held.size() - count; i < held.size(); ++i) {
      const std::string host = held[i].field("host_id");
      auto it = nicks.find(host);
      service.release("mapi/home", i,
                      it == nicks.end()
                          ? lqtest::LoopbackService::Response{500, "{}"}
                          : lqtest::LoopbackService::Response{200, profile(host, it->second, "img" + host)});
    }
  }

  // Answers the last held user-home request for the host.
  void answerHost(const std::string& host, lqtest::LoopbackService::Response response) {
    const auto held = service.requestsTo("mapi/home");
    for (size_t i = held.size(); i-- > 0;) {
      if (held[i].field("host_id") == host) {
        service.release("mapi/home", i, std::move(response));
        return;
      }
    }
    ADD_FAILURE() << "no request for host " << host;
  }

  std::shared_ptr<VZBaseVC> parent;
  std::shared_ptr<VZChatListVC> list;
};

}  // namespace chattest
