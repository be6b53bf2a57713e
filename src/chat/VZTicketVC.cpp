/*
 * Adapts the inherited ticket list: each override runs the base step first, then changes titles,
 * looks and tab bar.
 */
#include "chat/VZTicketVC.h"

#include "chat/VZRequestVC.h"
#include "chat/VZServiceLooks.h"
#include "kit/screens/NavigationItem.h"
#include "ui/VZRoutes.h"

void VZTicketVC::viewDidLoad() {
  KFTicketListViewController::viewDidLoad();
  setTitle("在线问题咨询");
  vzservicelooks::applyTitleLook();
  vzservicelooks::applyBackButtonLook();
  // Comes after the base viewDidLoad, so a right item set there is cleared.
  navigationItem()->setRightBarButtonItem(nullptr);
}

void VZTicketVC::viewWillAppear(bool animated) {
  KFTicketListViewController::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, true);
}

void VZTicketVC::createRequestView() {
  VZRequestVC::presentNewFrom(*this);
}
