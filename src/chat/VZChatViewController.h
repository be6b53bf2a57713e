#pragma once

#include <cstdint>
#include <string>

#include "ui/base/VZBaseVC.h"

// The conversation screen of the instant-messaging client.
class VZChatViewController : public VZBaseVC {
 public:
  // Conversation type 1 is a private conversation.
  virtual void initWithConversationType(int64_t conversationType, const std::string& targetId);
  int64_t conversationType() const { return conversationType_; }
  const std::string& targetId() const { return targetId_; }

 private:
  int64_t conversationType_ = 0;
  std::string targetId_;
};
