#include "booking/VZMyCommonUseAddressVC.h"
#include "ui/routes/VZMeTargetsRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::commonAddresses() {
  auto page = kit::make<VZMyCommonUseAddressVC>();
  page->initWithShowBackButton(true, true, true);
  return page;
}
