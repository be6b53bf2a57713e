/*
 * Builds the order pages for callers that know them only as kit::ViewController, so those callers
 * need none of the page headers. A builder makes the page, initialises it with its back button
 * choice, hands over its data and returns it without showing it. The data is set before the return
 * because pages such as the order snapshot read their id once, when their view loads. Two further
 * functions recognise a page by its type.
 */
#include "ui/routes/VZOrderRoutes.h"

#include "order/VZOrderGoodsDetailShotVC.h"
#include "order/VZVoucherShotVC.h"
#include "order/commit/VZCommitOrderVC.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/coupons/VZMyCouponsViewController.h"
#include "order/deals/VZOrderConfirmController.h"
#include "order/deals/VZSummitOrderController.h"
#include "order/refunds/VZDrawbackController.h"
#include "order/results/VZAddOrderSuccessVC.h"
#include "order/results/VZNewOrderResultVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::orderShot(const std::string& orderId) {
  auto vc = kit::make<VZOrderGoodsDetailShotVC>();
  vc->initWithShowBackButton(true);
  vc->setOrderID(orderId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::commitOrder(const std::shared_ptr<VZSubscribeListItem>& goods,
                                                           int64_t orderType) {
  auto vc = kit::make<VZCommitOrderVC>();
  vc->initWithShowBackButton(true);
  // The page shares the caller's goods object instead of copying it, so later changes to that
  // object are visible on both sides.
  vc->setGoodsItem(goods);
  vc->setOrderType(orderType);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::bookingResult(const std::string& subscribeId) {
  auto vc = kit::make<VZNewOrderResultVC>();
  // No back button here: the result page hides it and offers its own button to the root screen.
  vc->initWithShowBackButton(false);
  vc->setSubscribe_id(subscribeId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::addOrderSuccess(const std::string& subscribeId) {
  auto vc = kit::make<VZAddOrderSuccessVC>();
  // Like bookingResult, this page is made without a back button and is given the booking's id.
  vc->initWithShowBackButton(false);
  vc->setSubscribe_id(subscribeId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::myCouponsList() {
  auto vc = kit::make<VZMyCouponsListVC>();
  vc->initWithShowBackButton(true);
  return vc;
}

bool VZRoutes::isMyCouponsList(const kit::ViewController& screen) {
  // The cast works on the real type of the screen, so a subclass of the list would match too.
  return dynamic_cast<const VZMyCouponsListVC*>(&screen) != nullptr;
}

std::shared_ptr<kit::ViewController> VZRoutes::myCoupons() {
  auto vc = kit::make<VZMyCouponsViewController>();
  // This initialiser takes three flags, as the page derives from the table base class; the pages
  // made with one flag use the shorter form.
  vc->initWithShowBackButton(true, true, false);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::summitOrder(const std::shared_ptr<VZCouponsItem>& deal) {
  auto vc = kit::make<VZSummitOrderController>();
  vc->initWithShowBackButton(true);
  vc->setItem(deal);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::dealOrderConfirm(const DealOrderConfirmation& order) {
  auto vc = kit::make<VZOrderConfirmController>();
  vc->initWithShowBackButton(true);
  // The fields are handed over one by one, so a field added to DealOrderConfirmation reaches the
  // page only if a line is added here. The texts are copied, while the order info and the red
  // packet stay shared with the caller.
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

bool VZRoutes::isDealOrderConfirm(const kit::ViewController& screen) {
  // Gives false for a screen of another type instead of failing, so any screen may be passed.
  return dynamic_cast<const VZOrderConfirmController*>(&screen) != nullptr;
}
