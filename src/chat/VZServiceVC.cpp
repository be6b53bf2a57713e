#include "chat/VZServiceVC.h"

#include "chat/VZRequestVC.h"
#include "chat/VZServiceLooks.h"
#include "chat/VZTicketVC.h"
#include "kit/screens/NavigationController.h"
#include "ui/VZRoutes.h"

void VZServiceVC::viewDidLoad() {
  KFChatViewController::viewDidLoad();
  setTitle("甲漆坊客服");
  vzservicelooks::applyBackButtonLook();
  std::weak_ptr<VZServiceVC> weak = weakSelf<VZServiceVC>();
  setNoAgentAlertActionBlock([weak] {
    if (auto me = weak.lock()) VZRequestVC::presentNewFrom(*me);
  });
}

void VZServiceVC::viewWillAppear(bool animated) {
  KFChatViewController::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, true);
}

void VZServiceVC::createRequestView() {
  auto tickets = kit::make<VZTicketVC>();
  tickets->init();
  if (auto nav = navigationController()) nav->pushViewController(tickets, true);
}

void VZServiceVC::goBack() {
  dismissViewControllerAnimated(true);
}
