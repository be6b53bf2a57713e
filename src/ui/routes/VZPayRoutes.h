#pragma once

#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class VZOrderPayMoneyVCDelegate;
class VZSubscribeOrderPayInfo;

// The payment screens other areas open (src/pay/VZPayRoutes.cpp).
namespace VZRoutes {
// The pay page of a booking opened from a web page; the delegate hears of the verified payment.
std::shared_ptr<kit::ViewController> bookingPayment(const std::string& subscribeId,
                                                    std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate);
// Scanning a shop's code to pay.
std::shared_ptr<kit::ViewController> scanCodeToPay();
// The pay page of a booking order just created by the commit page, which is its delegate.
std::shared_ptr<kit::ViewController> bookingPay(const std::shared_ptr<VZSubscribeOrderPayInfo>& orderItem,
                                                std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate);
}  // namespace VZRoutes
