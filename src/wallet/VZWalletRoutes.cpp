/*
 * Creates wallet screens fully configured, so that callers handle them as plain view controllers
 * and need not know their classes.
 */
#include "ui/routes/VZWalletRoutes.h"

#include "wallet/balance/VZMyBalanceVC.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/security/VZSecurityVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::setPayPassword(std::weak_ptr<VZSetPayPasswordVCDelegate> delegate) {
  auto vc = kit::make<VZSetPayPasswordVC>();
  vc->initWithShowBackButton(true);
  vc->setSetPayPasswordType(0);
  // Makes goBack dismiss the screen, so the caller has to present it modally rather than push it.
  vc->setIsPresent(true);
  // The screen keeps only a weak reference; the caller must keep the delegate alive.
  vc->setDelegate(std::move(delegate));
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::setSecurityQuestion() {
  auto vc = kit::make<VZSecurityVC>();
  vc->initWithShowBackButton(true);
  // Selects setting a question rather than verifying one.
  vc->setSecurityType(1);
  vc->setIsPresent(true);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::rechargeableCards(int64_t fromType) {
  auto vc = kit::make<VZRechargeableCardsVC>();
  vc->initWithShowBackButton(true);
  vc->setRechargeCardsFromType(fromType);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::myBalance() {
  auto vc = kit::make<VZMyBalanceVC>();
  vc->initWithShowBackButton(true, true, true);
  return vc;
}
