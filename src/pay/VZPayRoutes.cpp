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

std::shared_ptr<kit::ViewController> VZRoutes::bookingPay(const std::shared_ptr<VZSubscribeOrderPayInfo>& orderItem,
                                                          std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate) {
  auto vc = kit::make<VZOrderPayMoneyVC>();
  vc->initWithShowBackButton(true);
  vc->setFromeType(0);
  vc->setOrderItem(orderItem);
  vc->setDelegate(std::move(delegate));
  return vc;
}

bool VZRoutes::isBookingPayPage(const kit::ViewController& screen) {
  return dynamic_cast<const VZOrderPayMoneyVC*>(&screen) != nullptr;
}
