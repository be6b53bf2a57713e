#include "ui/routes/VZPromoRoutes.h"
#include "promo/VZInviteVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::invite() {
  auto page = kit::make<VZInviteVC>();
  page->initWithShowBackButton(true);
  return page;
}
