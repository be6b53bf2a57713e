#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "rongcloud/RCIMTypes.h"

// Stand-in for the IM SDK's client library. Records its calls (class "RCIMClient"). Its store
// keeps the conversations, the latest first, with their messages: filled by received and sent
// messages and by tests. Without a desktop host nothing leaves the device; with one, private texts
// go to the other account through the development service (common/DevChannel.h).
class RCIMClient {
 public:
  static std::shared_ptr<RCIMClient> sharedRCIMClient();

  void initWithAppKey(const std::string& appKey);
  void setDeviceToken(const std::string& deviceToken);
  void setCurrentUserInfo(std::shared_ptr<RCUserInfo> userInfo);
  std::shared_ptr<RCUserInfo> currentUserInfo() const;
  // The stored conversations whose type is in the list, in the client's order (latest first).
  std::vector<RCConversation> getConversationList(const std::vector<int>& conversationTypes);
  // The stored messages of one conversation, oldest first, at most `count` of the latest.
  std::vector<RCMessage> getLatestMessages(int conversationType, const std::string& targetId, size_t count) const;
  // Sends a message as the current user: stored at once (the stand-in has no transport) and
  // returned as stored.
  RCMessage sendMessage(int conversationType, const std::string& targetId, std::shared_ptr<RCMessageContent> content);
  // Files a message under its conversation, which moves to the top of the list.
  void storeMessage(const RCMessage& message);
  // On the desktop: the signed-in user's private messages kept by the development service take the
  // place of the private conversations in the store (nothing happens without a desktop host, or
  // when the service cannot say).
  void fetchPrivateMessages();
  // The private conversations of the store become those of these messages, oldest first.
  void replacePrivateMessages(const std::vector<RCMessage>& messages);

  // Replaces the store with these conversations (their messages are dropped).
  void setConversationsForTests(std::vector<RCConversation> conversations);
  std::string deviceTokenForTests() const;

 private:
  using Key = std::pair<int, std::string>;
  mutable std::mutex mu_;
  std::string appKey_;
  std::string deviceToken_;
  std::shared_ptr<RCUserInfo> currentUser_;
  std::vector<RCConversation> conversations_;
  std::map<Key, std::vector<RCMessage>> messages_;
};
