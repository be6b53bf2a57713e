/*
 * Builds the payment pages behind plain kit::ViewController pointers, so callers need not include
 * the page classes. The builders make a page, initialise it with a back button, set what the
 * caller supplied and return it without showing it.
 */
#include "ui/routes/VZPayRoutes.h"

#include "pay/VZOrderPayMoneyVC.h"
#include "pay/VZPayResultController.h"
#include "pay/VZScanCodeToPayVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::bookingPayment(const std::string& subscribeId,
                                                              std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate) {
  auto vc = kit::make<VZOrderPayMoneyVC>();
  vc->initWithShowBackButton(true);
  // Only a subscribe id is known here, while bookingPay hands over an order item; the origin value
  // tells the two entries apart.
  vc->setFromeType(VZOrderPayMoneyVC::Origin::WebPage);
  vc->setSubscribe_id(subscribeId);
  vc->setDelegate(std::move(delegate));
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::bookingPay(const std::shared_ptr<VZSubscribeOrderPayInfo>& orderItem,
                                                          std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate) {
  auto vc = kit::make<VZOrderPayMoneyVC>();
  vc->initWithShowBackButton(true);
  vc->setFromeType(VZOrderPayMoneyVC::Origin::CommitPage);
  vc->setOrderItem(orderItem);
  vc->setDelegate(std::move(delegate));
  return vc;
}

bool VZRoutes::isBookingPayPage(const kit::ViewController& screen) {
  // The pointer cast gives null for another kind of page instead of throwing, and accepts
  // subclasses too.
  return dynamic_cast<const VZOrderPayMoneyVC*>(&screen) != nullptr;
}

std::shared_ptr<kit::ViewController> VZRoutes::dealPayResult(const DealPayResult& outcome) {
  auto vc = kit::make<VZPayResultController>();
  vc->initWithShowBackButton(true);
  // The outcome goes in before the page is returned, because its faces are built once, after
  // loading.
  vc->setResult(outcome.result);
  vc->setErrcode(outcome.errcode);
  vc->setOrder_id(outcome.order_id);
  vc->setOrderName(outcome.orderName);
  vc->setRePay(outcome.rePay);
  vc->setOrderNumber(outcome.orderNumber);
  vc->setMyItem(outcome.myItem);
  vc->setOrderInfo(outcome.orderInfo);
  vc->setShareRedId(outcome.shareRedId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::scanCodeToPay() {
  auto vc = kit::make<VZScanCodeToPayVC>();
  vc->initWithShowBackButton(true);
  return vc;
}
