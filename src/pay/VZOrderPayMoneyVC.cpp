#include "pay/VZOrderPayMoneyVC.h"

#include "kit/screens/NavigationController.h"

void VZOrderPayMoneyVC::payVerified(const std::string& orderId) {
  auto keep = self<VZOrderPayMoneyVC>();
  if (fromeType_ != 2) return;
  if (auto d = delegate()) d->paySuccess(orderId);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
