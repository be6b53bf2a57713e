#include "ui/routes/VZDealRoutes.h"

#include "deal/VZVoucherController.h"

std::shared_ptr<kit::ViewController> VZRoutes::voucher(std::optional<int64_t> couponsId) {
  auto vc = kit::make<VZVoucherController>();
  vc->initWithShowBackButton(true);
  vc->setCouponsID(couponsId);
  return vc;
}
