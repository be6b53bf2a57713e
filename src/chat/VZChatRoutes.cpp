#include "ui/routes/VZChatRoutes.h"

#include "chat/VZChatViewController.h"
#include "chat/VZRequestVC.h"
#include "chat/VZServiceVC.h"
#include "chat/VZTicketVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::chat(int64_t conversationType, const std::string& targetId,
                                                    const std::string& title) {
  auto vc = kit::make<VZChatViewController>();
  vc->initWithConversationType(conversationType, targetId);
  vc->setTitle(title);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceChat(bool hideRightBarButton) {
  auto vc = kit::make<VZServiceVC>();
  vc->initWithShowBackButton(true);
  vc->setHideRightBarButton(hideRightBarButton);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceRequest(const std::shared_ptr<GlobalDataModel>& gdm) {
  auto vc = kit::make<VZRequestVC>();
  vc->initWithShowBackButton(true);
  vc->setGdm(gdm);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceTickets() {
  auto vc = kit::make<VZTicketVC>();
  vc->initWithShowBackButton(true);
  return vc;
}

bool VZRoutes::isChat(const kit::ViewController& screen) {
  return dynamic_cast<const VZChatViewController*>(&screen) != nullptr;
}
