#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/core/Make.h"

// Conversation types of the IM SDK.
inline constexpr int ConversationType_PRIVATE = 1;
inline constexpr int ConversationType_SYSTEM = 6;

// A party's display record.
class RCUserInfo : public kit::Object {
 public:
  virtual void initWithUserId(const std::string& userId, const std::string& name, const std::string& portrait) {
    this->userId = userId;
    this->name = name;
    this->portraitUri = portrait;
  }
  std::string userId;
  std::string name;
  std::string portraitUri;
};

// The content of a message; the kinds below say what it is.
class RCMessageContent {
 public:
  virtual ~RCMessageContent() = default;
};
class RCTextMessage : public RCMessageContent {
 public:
  std::string content;
};
class RCImageMessage : public RCMessageContent {
 public:
  std::string imageUrl;
};
class RCVoiceMessage : public RCMessageContent {
 public:
  int64_t duration = 0;  // seconds
};
class RCContactNotificationMessage : public RCMessageContent {
 public:
  std::string operation;
  std::string sourceUserId;
  std::string message;
};

// What the kit's screens show of a message: its text, or its kind in brackets.
inline std::string RCMessageSummary(const std::shared_ptr<RCMessageContent>& content) {
  if (auto* text = dynamic_cast<const RCTextMessage*>(content.get())) return text->content;
  if (dynamic_cast<const RCImageMessage*>(content.get())) return "[图片]";
  if (dynamic_cast<const RCVoiceMessage*>(content.get())) return "[语音]";
  return "[消息]";
}

// A message of a conversation: received, or sent by the current user.
struct RCMessage {
  int conversationType = ConversationType_PRIVATE;
  std::string targetId;
  std::shared_ptr<RCMessageContent> content;
  std::string senderUserId;  // empty: the other party (targetId)
  int64_t sentTime = 0;      // milliseconds since 1970
};

// Posted on the main loop for every received message, with the RCMessage as its object.
inline constexpr const char* RCKitDispatchMessageNotification = "RCKitDispatchMessageNotification";

// A stored conversation of the client.
struct RCConversation {
  int conversationType = ConversationType_PRIVATE;
  std::string targetId;
  std::string conversationTitle;
  std::shared_ptr<RCMessageContent> lastestMessage;
  int64_t sentTime = 0;  // milliseconds since 1970
};

// A conversation as the SDK's conversation list shows it: whom it is with and its title.
struct RCConversationModel {
  int conversationType = ConversationType_PRIVATE;
  std::string targetId;
  std::string conversationTitle;
};

// The provider of display records that the SDK asks for an identity.
class RCIMUserInfoDataSource {
 public:
  virtual ~RCIMUserInfoDataSource() = default;
  virtual void getUserInfoWithUserId(const std::string& /*userId*/,
                                     std::function<void(std::shared_ptr<RCUserInfo>)> /*completion*/) {}
};

// The hook the SDK reports each received message to (on a thread of its own).
class RCIMReceiveMessageDelegate {
 public:
  virtual ~RCIMReceiveMessageDelegate() = default;
  virtual void onRCIMReceiveMessage(const RCMessage& /*message*/, int /*left*/) {}
};
