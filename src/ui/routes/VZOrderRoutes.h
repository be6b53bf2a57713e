#pragma once

#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit

// The order screens other areas open (src/order/VZOrderRoutes.cpp).
namespace VZRoutes {
// The pictures of an order's finished work.
std::shared_ptr<kit::ViewController> orderShot(const std::string& orderId);
// The group-deal orders "我的团购" and the voucher codes "我的团购券".
std::shared_ptr<kit::ViewController> myCouponsList();
std::shared_ptr<kit::ViewController> myCoupons();
}  // namespace VZRoutes
