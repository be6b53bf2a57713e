#pragma once

#include <cstdint>
#include <memory>

#include "kit/Forward.h"

class VZSetPayPasswordVCDelegate;

// The wallet screens other areas open (src/wallet/VZWalletRoutes.cpp).
namespace VZRoutes {
// Setting a new pay password, shown modally, with the delegate given.
std::shared_ptr<kit::ViewController> setPayPassword(std::weak_ptr<VZSetPayPasswordVCDelegate> delegate);
// Setting a security question, shown modally.
std::shared_ptr<kit::ViewController> setSecurityQuestion();
// The recharge cards; fromType 1 when opened from a pay page.
std::shared_ptr<kit::ViewController> rechargeableCards(int64_t fromType = 0);
// The balance page "我的余额".
std::shared_ptr<kit::ViewController> myBalance();
}  // namespace VZRoutes
