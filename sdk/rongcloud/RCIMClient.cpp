/*
 * Keeps conversations and their messages in memory and, when a desktop host exists, exchanges
 * private texts with it. Sent, received and fetched messages all pass through storeMessage, which
 * appends to the message list of a type and target and moves the matching conversation to the
 * front. That keeps the two containers in step, and mu_ guards both. The methods that build on
 * storeMessage or currentUserInfo must call them without holding mu_, since each takes the lock
 * itself.
 */
#include "rongcloud/RCIMClient.h"

#include <algorithm>
#include <cmath>

#include "common/DevChannel.h"
#include "common/SDKCallLog.h"
#include "kit/core/Clock.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace {
void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("RCIMClient", op, std::move(args));
}

// Gives the call log a readable form of the content: the text itself, or a bracketed kind. A
// contact notification, for example, is logged as "(other)", and a null pointer fails all the
// casts and ends as "(null)".
std::string describe(const std::shared_ptr<RCMessageContent>& content) {
  if (auto text = std::dynamic_pointer_cast<RCTextMessage>(content)) return text->content;
  if (std::dynamic_pointer_cast<RCImageMessage>(content)) return "(image)";
  if (std::dynamic_pointer_cast<RCVoiceMessage>(content)) return "(voice)";
  return content ? "(other)" : "(null)";
}
}  // namespace

std::shared_ptr<RCIMClient> RCIMClient::sharedRCIMClient() {
  return kit::Singleton<RCIMClient>::get();
}

void RCIMClient::initWithAppKey(const std::string& appKey) {
  rec("initWithAppKey", {appKey});
  std::lock_guard lock(mu_);
  appKey_ = appKey;
}

void RCIMClient::setDeviceToken(const std::string& deviceToken) {
  rec("setDeviceToken", {deviceToken});
  std::lock_guard lock(mu_);
  deviceToken_ = deviceToken;
}

void RCIMClient::setCurrentUserInfo(std::shared_ptr<RCUserInfo> userInfo) {
  if (userInfo) {
    rec("setCurrentUserInfo", {userInfo->userId, userInfo->name, userInfo->portraitUri});
  } else {
    // A null user is accepted and clears the current one; messages sent afterwards carry no sender
    // id.
    rec("setCurrentUserInfo", {"(null)"});
  }
  std::lock_guard lock(mu_);
  currentUser_ = std::move(userInfo);
}

std::shared_ptr<RCUserInfo> RCIMClient::currentUserInfo() const {
  std::lock_guard lock(mu_);
  return currentUser_;
}

std::vector<RCConversation> RCIMClient::getConversationList(const std::vector<int>& conversationTypes) {
  std::vector<std::string> args;
  for (int t : conversationTypes) args.push_back(std::to_string(t));
  rec("getConversationList", std::move(args));
  std::lock_guard lock(mu_);
  std::vector<RCConversation> out;
  // Looping over the stored conversations keeps their order and returns each at most once, even if
  // a type is listed twice. An empty type list yields an empty result.
  for (const auto& c : conversations_) {
    if (std::find(conversationTypes.begin(), conversationTypes.end(), c.conversationType) != conversationTypes.end()) {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<RCMessage> RCIMClient::getLatestMessages(int conversationType, const std::string& targetId,
                                                     size_t count) const {
  std::lock_guard lock(mu_);
  auto it = messages_.find({conversationType, targetId});
  if (it == messages_.end()) return {};
  const auto& all = it->second;
  // The min keeps the start iterator inside the vector. With 70 stored and a count of 50 the range
  // starts at index 20; with 3 stored it covers all 3.
  return {all.end() - static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
}

RCMessage RCIMClient::sendMessage(int conversationType, const std::string& targetId,
                                  std::shared_ptr<RCMessageContent> content) {
  rec("sendMessage", {std::to_string(conversationType), targetId, describe(content)});
  RCMessage message;
  message.conversationType = conversationType;
  message.targetId = targetId;
  message.content = std::move(content);
  // With no current user the sender stays empty, which RCMessage defines as the other party.
  if (auto user = currentUserInfo()) message.senderUserId = user->userId;
  // The clock's seconds become whole milliseconds, rounded to the nearest: 12.3456 gives 12346.
  message.sentTime = static_cast<int64_t>(std::llround(kit::Clock::current().date() * 1000));
  storeMessage(message);
  // On the desktop a text goes to the other account through the development service, whose
  // automatic answer (or refusal) comes back as a message of the conversation, labelled as the
  // development service's.
  auto text = std::dynamic_pointer_cast<RCTextMessage>(message.content);
  // Only private texts go to the host. The caller gets its message back without waiting, and the
  // answer is filed later as a separate message.
  if (auto host = devchannel::host(); host && text && conversationType == ConversationType_PRIVATE) {
    host->sendChat(targetId, text->content, [targetId](std::optional<std::string> answer, std::string refusal) {
      auto reply = std::make_shared<RCTextMessage>();
      // An answer that is present but empty still counts as delivered. Without an answer the
      // refusal is shown, or a network error text if the refusal is empty.
      reply->content = answer ? "（开发环境自动回复）" + *answer
                              : "（开发环境）消息未送达：" + (refusal.empty() ? std::string("网络错误") : refusal);
      // The type keeps its default, private, which matches the condition for sending, and the
      // empty sender marks the message as the other party's.
      RCMessage received;
      received.targetId = targetId;
      received.content = reply;
      received.sentTime = static_cast<int64_t>(std::llround(kit::Clock::current().date() * 1000));
      // Filed and announced on the main loop: the conversation on screen shows it; it counts as
      // no unread message of the other account.
      sharedRCIMClient()->storeMessage(received);
      kit::RunLoop::main().post(
          [received] { kit::NotificationCenter::defaultCenter().post(RCKitDispatchMessageNotification, received); });
    });
  }
  return message;
}

void RCIMClient::fetchPrivateMessages() {
  auto host = devchannel::host();
  if (!host) return;
  host->chatMessages([](std::optional<std::vector<devchannel::ChatMessage>> kept) {
    // No list means the service could not say, so the store stays as it is; an empty list does go
    // on and clears the private conversations.
    if (!kept) return;
    auto client = sharedRCIMClient();
    // Read when the answer arrives rather than when the request was made, so the messages are
    // matched to whoever is signed in then.
    const auto me = client->currentUserInfo();
    std::vector<RCMessage> messages;
    for (const auto& m : *kept) {
      auto text = std::make_shared<RCTextMessage>();
      text->content = m.text;
      RCMessage message;
      message.targetId = m.peer;
      message.content = text;
      if (m.mine && me) message.senderUserId = me->userId;
      message.sentTime = m.sentTime;
      messages.push_back(std::move(message));
    }
    client->replacePrivateMessages(messages);
  });
}

void RCIMClient::replacePrivateMessages(const std::vector<RCMessage>& messages) {
  {
    std::lock_guard lock(mu_);
    // Both containers are cleared of private entries in one locked step; system and other types
    // stay. The lock ends with this block because storeMessage takes it again.
    std::erase_if(conversations_,
                  [](const RCConversation& c) { return c.conversationType == ConversationType_PRIVATE; });
    std::erase_if(messages_, [](const auto& entry) { return entry.first.first == ConversationType_PRIVATE; });
  }
  // The order of the input decides the order of the list, since each filing moves its conversation
  // to the front. Messages for A, B and A again leave A above B, with both of A's messages in
  // sequence.
  for (const auto& m : messages) {
    RCMessage filed = m;
    // Forces the type on a copy, so that whatever the caller passed lands under the key just
    // cleared.
    filed.conversationType = ConversationType_PRIVATE;
    storeMessage(filed);
  }
}

void RCIMClient::storeMessage(const RCMessage& message) {
  std::lock_guard lock(mu_);
  messages_[{message.conversationType, message.targetId}].push_back(message);
  auto it = std::find_if(conversations_.begin(), conversations_.end(), [&](const RCConversation& c) {
    return c.conversationType == message.conversationType && c.targetId == message.targetId;
  });
  RCConversation conversation;
  if (it != conversations_.end()) {
    // Copied out before the erase, which invalidates the iterator. The copy preserves fields that
    // a message does not carry, such as the title; a new conversation starts with an empty one.
    conversation = *it;
    conversations_.erase(it);
  }
  conversation.conversationType = message.conversationType;
  conversation.targetId = message.targetId;
  conversation.lastestMessage = message.content;
  conversation.sentTime = message.sentTime;
  // Position follows the order of filing and not sentTime: with B above A, a message for A gives A
  // above B even if it is dated earlier.
  conversations_.insert(conversations_.begin(), std::move(conversation));
}

void RCIMClient::setConversationsForTests(std::vector<RCConversation> conversations) {
  std::lock_guard lock(mu_);
  conversations_ = std::move(conversations);
  // Messages go as well, so getLatestMessages returns nothing for the new conversations until
  // something is filed under them.
  messages_.clear();
}

std::string RCIMClient::deviceTokenForTests() const {
  std::lock_guard lock(mu_);
  return deviceToken_;
}
