// The order screens a group-deal page opens, as far as the deal area needs them, and their routes.
#include "order/VZVoucherShotVC.h"
#include "order/deals/VZOrderConfirmController.h"
#include "order/deals/VZSummitOrderController.h"
#include "order/refunds/VZDrawbackController.h"
#include "ui/routes/VZOrderRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::summitOrder(const std::shared_ptr<VZCouponsItem>& deal) {
  auto vc = kit::make<VZSummitOrderController>();
  vc->initWithShowBackButton(true);
  vc->setItem(deal);
  return vc;
}

// The fields are set before the page is returned because its viewDidLoad reads the count, the
// order records, the re-pay flag and the red packet once to build the header and the amounts. An
// order count set after the view has loaded would not reach its label.
std::shared_ptr<kit::ViewController> VZRoutes::dealOrderConfirm(const DealOrderConfirmation& order) {
  auto vc = kit::make<VZOrderConfirmController>();
  vc->initWithShowBackButton(true);
  vc->setOrderCount(order.orderCount);
  vc->setOrderType(order.orderType);
  vc->setOrderID(order.orderID);
  vc->setOrderInfo(order.orderInfo);
  vc->setRePay(order.rePay);
  vc->setUserRed(order.userRed);
  vc->setMyItem(order.myItem);
  vc->setIsFreePay(order.isFreePay);
  vc->setPhone(order.phone);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::drawback(const std::shared_ptr<myCouponsItem>& order) {
  auto vc = kit::make<VZDrawbackController>();
  vc->initWithShowBackButton(true);
  vc->setItem(order);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::voucherShot(const std::string& orderId) {
  auto vc = kit::make<VZVoucherShotVC>();
  vc->initWithShowBackButton(true);
  vc->setOrderID(orderId);
  return vc;
}

// The cast works on the address, so a screen of another class gives null and the answer false,
// where a cast of the reference would throw. A subclass of the confirm page also counts as one.
bool VZRoutes::isDealOrderConfirm(const kit::ViewController& screen) {
  return dynamic_cast<const VZOrderConfirmController*>(&screen) != nullptr;
}
