#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"

class VZSubscribeListItem;
class VZCouponsItem;
class VZRedPacketItem;
class myCouponsItem;

// The order screens other areas open (src/order/VZOrderRoutes.cpp).
namespace VZRoutes {
// The snapshot of the goods a booking order booked, as it was when ordered.
std::shared_ptr<kit::ViewController> orderShot(const std::string& orderId);
// The group-deal orders "我的团购" and the voucher codes "我的团购券".
std::shared_ptr<kit::ViewController> myCouponsList();
std::shared_ptr<kit::ViewController> myCoupons();
// Whether the screen is the group-deal orders page "我的团购".
bool isMyCouponsList(const kit::ViewController& screen);
// The commit-order page booking the goods: order type 1 at the shop, 2 at home with the form to
// fill, 3 at home with the form already taken.
std::shared_ptr<kit::ViewController> commitOrder(const std::shared_ptr<VZSubscribeListItem>& goods, int64_t orderType);
// Submitting an order of a group deal.
std::shared_ptr<kit::ViewController> summitOrder(const std::shared_ptr<VZCouponsItem>& deal);
// Confirming and paying a group-deal order.
struct DealOrderConfirmation {
  std::string orderCount;
  std::string orderType;
  std::string orderID;
  std::shared_ptr<VZCouponsItem> orderInfo;
  bool rePay = false;
  std::shared_ptr<VZRedPacketItem> userRed;  // none without a red packet
  std::shared_ptr<myCouponsItem> myItem;     // the order the submit page created
  bool isFreePay = false;
  std::string phone;
};
std::shared_ptr<kit::ViewController> dealOrderConfirm(const DealOrderConfirmation& order);
// Asking a refund of a bought group-deal order.
std::shared_ptr<kit::ViewController> drawback(const std::shared_ptr<myCouponsItem>& order);
// The snapshot of the deal an order bought.
std::shared_ptr<kit::ViewController> voucherShot(const std::string& orderId);
// The result page "预约结果" of a paid booking, and "支付结果" of an order placed by scanning a
// shop's code, for the booking id.
std::shared_ptr<kit::ViewController> bookingResult(const std::string& subscribeId);
std::shared_ptr<kit::ViewController> addOrderSuccess(const std::string& subscribeId);
// Whether a screen is the group-deal confirm page (a recharge begun there returns to it).
bool isDealOrderConfirm(const kit::ViewController& screen);
}  // namespace VZRoutes
