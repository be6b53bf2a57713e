#pragma once

#include <functional>
#include <string>

#include "pay/VZPayChannel.h"

class VZBaseVC;

// What the pay button of the screens that pay an order (the order's confirmation, the order's
// payment) does alike.
namespace vzpaybutton {

// The roads a payment can take from the screen: the service, paid through the channel, or the
// balance, paid on the screen's own road.
struct Roads {
  std::function<void(VZPayChannel channel)> service;
  std::function<void()> balance;
};

// Without a network the screen's no-network tip; without the order's id "未获取支付信息"; a free
// order goes to the service as free; otherwise the chosen pay type's channel
// (VZPayModel::channelOfPayType): its tip, the balance, or the service with that channel.
void pay(VZBaseVC& screen, bool hasOrder, bool isFreePay, VZPayChannel payType, const Roads& roads);

}  // namespace vzpaybutton
