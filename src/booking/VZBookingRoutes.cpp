#include "ui/routes/VZBookingRoutes.h"
#include "booking/VZMyCommonUseAddressVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::commonAddresses() {
  auto page = kit::make<VZMyCommonUseAddressVC>();
  page->initWithShowBackButton(true, true, true);
  return page;
}
