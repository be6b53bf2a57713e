#pragma once

struct RCConversationModel;

// Told which conversation of the conversation list was tapped; the owner opens its chat page.
class VZBeginChatViewDelegate {
 public:
  virtual ~VZBeginChatViewDelegate() = default;
  virtual void onBeginChatViewIndexClick(const RCConversationModel& conversation) = 0;
};
