#include "pay/VZPayButton.h"

#include "foundation/views/UIViewController+HUD.h"
#include "pay/VZPayModel.h"
#include "ui/base/VZBaseVC.h"

namespace vzpaybutton {

void pay(VZBaseVC& screen, bool hasOrder, bool isFreePay, int64_t payType, const Roads& roads) {
  if (!screen.checkNetWork()) {
    screen.showNoNetTip();
    return;
  }
  if (!hasOrder) {
    showErrorTip(screen, "未获取支付信息");
    return;
  }
  if (isFreePay) {
    roads.service("free");
    return;
  }
  const auto choice = VZPayModel::channelOfPayType(payType);
  if (choice.tip) {
    showErrorTip(screen, *choice.tip);
  } else if (choice.party == "balance") {
    roads.balance();
  } else {
    roads.service(choice.party);
  }
}

}  // namespace vzpaybutton
