/*
 * Builds the chat and customer-service screens behind VZRoutes, so callers handle plain view
 * controllers and need not include the concrete classes. Each factory makes a screen, runs its
 * initializer and then applies its settings; showing the result is left to the caller.
 */
#include "ui/routes/VZChatRoutes.h"

#include "chat/VZChatListVC.h"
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

bool VZRoutes::isChat(const kit::ViewController& screen) {
  // Casting the pointer yields null for other screens, where a reference cast would throw.
  // Subclasses of VZChatViewController count as chats too.
  return dynamic_cast<const VZChatViewController*>(&screen) != nullptr;
}

std::shared_ptr<kit::ViewController> VZRoutes::chatList(std::weak_ptr<VZBeginChatViewDelegate> delegate) {
  auto list = kit::make<VZChatListVC>();
  list->initWithShowBackButton(false, true, false);
  // The list holds the delegate weakly, so the caller must keep it alive.
  list->setDelegate(std::move(delegate));
  return list;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceChat(bool hideRightBarButton) {
  auto vc = kit::make<VZServiceVC>();
  vc->init();
  vc->setIsHideRightButton(hideRightBarButton);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceRequest(const std::shared_ptr<GlobalDataModel>& gdm) {
  auto vc = kit::make<VZRequestVC>();
  vc->init();
  // Null is accepted: the form falls back on the shared session when its view loads.
  vc->setGdm(gdm);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::serviceTickets() {
  auto vc = kit::make<VZTicketVC>();
  vc->init();
  return vc;
}
