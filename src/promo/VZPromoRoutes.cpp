#include "promo/VZInviteVC.h"
#include "ui/routes/VZMeTargetsRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::invite() {
  auto page = kit::make<VZInviteVC>();
  page->initWithShowBackButton(true);
  return page;
}
