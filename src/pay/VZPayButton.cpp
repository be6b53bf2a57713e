/*
 * Checks the network and the order first, then sends the payment down one of the caller's two
 * roads or shows a tip.
 */
#include "pay/VZPayButton.h"

#include "foundation/views/UIViewController+HUD.h"
#include "pay/VZPayModel.h"
#include "ui/base/VZBaseVC.h"

namespace vzpaybutton {

void pay(VZBaseVC& screen, bool hasOrder, bool isFreePay, VZPayChannel payType, const Roads& roads) {
  if (!screen.checkNetWork()) {
    screen.showNoNetTip();
    return;
  }
  if (!hasOrder) {
    showErrorTip(screen, "未获取支付信息");
    return;
  }
  // A free order leaves before the pay type is looked at, so it needs no chosen row.
  if (isFreePay) {
    roads.service(VZPayChannel::Free);
    return;
  }
  const auto choice = VZPayModel::channelOfPayType(payType);
  // Testing both fields makes it certain that the channel dereferenced below is present.
  if (choice.tip || !choice.channel) {
    showErrorTip(screen, choice.tip.value_or(""));
  } else if (*choice.channel == VZPayChannel::Balance) {
    roads.balance();
  } else {
    roads.service(*choice.channel);
  }
}

}  // namespace vzpaybutton
