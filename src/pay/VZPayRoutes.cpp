#include "ui/routes/VZPayRoutes.h"

#include "pay/VZOrderPayMoneyVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::bookingPayment(const std::string& subscribeId,
                                                              std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate) {
  auto vc = kit::make<VZOrderPayMoneyVC>();
  vc->initWithShowBackButton(true);
  vc->setFromeType(2);
  vc->setSubscribe_id(subscribeId);
  vc->setDelegate(std::move(delegate));
  return vc;
}
