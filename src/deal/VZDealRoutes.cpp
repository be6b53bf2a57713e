/*
 * Builds voucher pages from a deal id, from a loaded deal with its shop, or from an order, and
 * recognises the group-deal list and the voucher page among screens. Each builder initialises the
 * page, then sets its inputs and returns it without pushing it, so showing it is left to the
 * caller. The type tests also match subclasses.
 */
#include "ui/routes/VZDealRoutes.h"

#include "deal/VZGetGrouponController.h"
#include "deal/VZVoucherController.h"
#include "service/orders/VZCouponsItem.h"

std::shared_ptr<kit::ViewController> VZRoutes::voucher(std::optional<int64_t> couponsId) {
  auto vc = kit::make<VZVoucherController>();
  vc->initWithShowBackButton(true);
  vc->setCouponsID(couponsId);
  return vc;
}

// A deal in a by-shop list takes its shop from the section rather than from its own store_info, so
// the shop is passed beside the deal.
std::shared_ptr<kit::ViewController> VZRoutes::voucher(const std::shared_ptr<VZCouponsItem>& deal,
                                                       std::optional<int64_t> couponsId,
                                                       const std::shared_ptr<VZShopProfileItem>& shop,
                                                       std::vector<std::shared_ptr<VZCouponsItem>> otherVouchers) {
  auto vc = kit::make<VZVoucherController>();
  vc->initWithShowBackButton(true);
  vc->setItem(deal);
  vc->setCouponsID(couponsId);
  vc->setStore_item(shop);
  vc->setOtherVouchers(std::move(otherVouchers));
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::boughtVoucher(const std::shared_ptr<VZCouponsItem>& order,
                                                             int64_t voucherState, bool rePay) {
  auto vc = kit::make<VZVoucherController>();
  vc->initWithShowBackButton(true);
  vc->setType(1);
  vc->setItem(order);
  // A null order still yields a page, just one without a shop.
  vc->setStore_item(order ? order->store_info : nullptr);
  vc->setVoucherState(voucherState);
  vc->setRePay(rePay);
  return vc;
}

bool VZRoutes::isGroupons(const kit::ViewController& screen) {
  return dynamic_cast<const VZGetGrouponController*>(&screen) != nullptr;
}

bool VZRoutes::isVoucherPage(const kit::ViewController& screen) {
  return dynamic_cast<const VZVoucherController*>(&screen) != nullptr;
}
