#include "chat/VZChatViewController.h"

void VZChatViewController::initWithConversationType(int64_t conversationType, const std::string& targetId) {
  initWithShowBackButton(true);
  conversationType_ = conversationType;
  targetId_ = targetId;
}
