#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class VZSubscribeListItem;

// The order screens other areas open (src/order/VZOrderRoutes.cpp).
namespace VZRoutes {
// The pictures of an order's finished work.
std::shared_ptr<kit::ViewController> orderShot(const std::string& orderId);
// The group-deal orders "我的团购" and the voucher codes "我的团购券".
std::shared_ptr<kit::ViewController> myCouponsList();
std::shared_ptr<kit::ViewController> myCoupons();
// The commit-order page booking the goods: order type 1 at the shop, 2 at home with the form to
// fill, 3 at home with the form already taken.
std::shared_ptr<kit::ViewController> commitOrder(const std::shared_ptr<VZSubscribeListItem>& goods, int64_t orderType);
}  // namespace VZRoutes
