/*
 * Adapts the help desk's chat screen to the application and links it to tickets: the no-agent
 * alert presents a new request form, while createRequestView pushes the ticket list.
 */
#include "chat/VZServiceVC.h"

#include "chat/VZRequestVC.h"
#include "chat/VZServiceLooks.h"
#include "chat/VZTicketVC.h"
#include "kit/screens/NavigationController.h"
#include "lq/views/KeyboardManager.h"
#include "ui/VZRoutes.h"

void VZServiceVC::viewDidLoad() {
  KFChatViewController::viewDidLoad();
  setTitle("甲漆坊客服");
  vzservicelooks::applyBackButtonLook();
  std::weak_ptr<VZServiceVC> weak = weakSelf<VZServiceVC>();
  // The screen keeps this block, so a strong capture would stop it from being released.
  setNoAgentAlertActionBlock([weak] {
    if (auto me = weak.lock()) VZRequestVC::presentNewFrom(*me);
  });
}

void VZServiceVC::viewWillAppear(bool animated) {
  KFChatViewController::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, true);
  auto keyboard = lq::KeyboardManager::sharedManager();
  // Turned off only while this screen shows; viewWillDisappear must turn both back on, as the
  // manager is shared.
  keyboard->setEnable(false);
  keyboard->setEnableAutoToolbar(false);
}

void VZServiceVC::viewWillDisappear(bool animated) {
  KFChatViewController::viewWillDisappear(animated);
  auto keyboard = lq::KeyboardManager::sharedManager();
  keyboard->setEnable(true);
  keyboard->setEnableAutoToolbar(true);
}

void VZServiceVC::createRequestView() {
  auto tickets = kit::make<VZTicketVC>();
  tickets->init();
  if (auto nav = navigationController()) nav->pushViewController(tickets, true);
}

void VZServiceVC::goBack() {
  // Closes by dismissal, not by a pop, so it relies on the chat having been presented.
  dismissViewControllerAnimated(true);
}
