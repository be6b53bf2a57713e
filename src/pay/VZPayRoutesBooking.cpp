/*
 * Builds a booking payment page, initialising it with a back button before the origin value 0 and
 * the caller's delegate are set.
 */
#include "pay/VZOrderPayMoneyVC.h"
#include "ui/routes/VZPayRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::bookingPay(std::shared_ptr<VZSubscribeOrderPayInfo> orderItem,
                                                          std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate) {
  (void)orderItem;
  auto vc = kit::make<VZOrderPayMoneyVC>();
  vc->initWithShowBackButton(true);
  vc->setFromeType(0);
  vc->setDelegate(std::move(delegate));
  return vc;
}
