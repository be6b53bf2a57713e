// The customer-service desk's routes.
#include "chat/VZRequestVC.h"
#include "chat/VZServiceVC.h"
#include "chat/VZTicketVC.h"
#include "ui/routes/VZChatRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::serviceChat(bool hideRightBarButton) {
  auto vc = kit::make<VZServiceVC>();
  vc->init();
  // Set before the screen is handed out, so the choice is in place before the caller can show it.
  vc->setIsHideRightButton(hideRightBarButton);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceRequest(const std::shared_ptr<GlobalDataModel>& gdm) {
  auto vc = kit::make<VZRequestVC>();
  vc->init();
  // Passing null makes the form use the shared session once it loads.
  vc->setGdm(gdm);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceTickets() {
  auto vc = kit::make<VZTicketVC>();
  vc->init();
  return vc;
}
