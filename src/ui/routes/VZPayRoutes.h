#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"

class VZOrderPayMoneyVCDelegate;
class VZCouponsItem;
class myCouponsItem;
class VZSubscribeOrderPayInfo;

// The payment screens other areas open (src/pay/VZPayRoutes.cpp).
namespace VZRoutes {
// The pay page of a booking opened from a web page; the delegate hears of the verified payment.
std::shared_ptr<kit::ViewController> bookingPayment(const std::string& subscribeId,
                                                    std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate);
// Scanning a shop's code to pay.
std::shared_ptr<kit::ViewController> scanCodeToPay();
// The pay result page of a group-deal order: result 0 is a success, any other a failure with
// its error text.
struct DealPayResult {
  int64_t result = 0;
  std::string errcode;
  std::string order_id;
  std::string orderName;
  bool rePay = false;
  std::string orderNumber;
  std::shared_ptr<myCouponsItem> myItem;
  std::shared_ptr<VZCouponsItem> orderInfo;
  std::string shareRedId;  // the reward packet to share, when the purchase earned one
};
std::shared_ptr<kit::ViewController> dealPayResult(const DealPayResult& outcome);
// The pay page of a booking order just created by the commit page, which is its delegate.
std::shared_ptr<kit::ViewController> bookingPay(const std::shared_ptr<VZSubscribeOrderPayInfo>& orderItem,
                                                std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate);
// Whether a screen is the booking pay page (a recharge begun there returns to it).
bool isBookingPayPage(const kit::ViewController& screen);
}  // namespace VZRoutes
