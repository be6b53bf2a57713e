#pragma once

#include <memory>

namespace kit {
class ViewController;
}  // namespace kit
class VZSetPayPasswordVCDelegate;

// The wallet screens other areas open (src/wallet/VZWalletRoutes.cpp).
namespace VZRoutes {
// Setting a new pay password, shown modally, with the delegate given.
std::shared_ptr<kit::ViewController> setPayPassword(std::weak_ptr<VZSetPayPasswordVCDelegate> delegate);
// Setting a security question, shown modally.
std::shared_ptr<kit::ViewController> setSecurityQuestion();
std::shared_ptr<kit::ViewController> rechargeableCards();
// The balance page "我的余额".
std::shared_ptr<kit::ViewController> myBalance();
}  // namespace VZRoutes
