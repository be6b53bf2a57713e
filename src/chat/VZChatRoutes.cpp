#include "ui/routes/VZChatRoutes.h"

#include "chat/VZChatViewController.h"

std::shared_ptr<kit::ViewController> VZRoutes::chat(int64_t conversationType, const std::string& targetId,
                                                    const std::string& title) {
  auto vc = kit::make<VZChatViewController>();
  vc->initWithConversationType(conversationType, targetId);
  vc->setTitle(title);
  return vc;
}

bool VZRoutes::isChat(const kit::ViewController& screen) {
  return dynamic_cast<const VZChatViewController*>(&screen) != nullptr;
}
