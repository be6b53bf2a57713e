#pragma once

#include <cstdint>

#include "ui/base/VZBaseVC.h"

// The recharge-cards page of the wallet.
class VZRechargeableCardsVC : public VZBaseVC {
 public:
  // 1 when opened from a pay page: the recharge road returns to that page.
  int64_t rechargeCardsFromType() const { return rechargeCardsFromType_; }
  void setRechargeCardsFromType(int64_t type) { rechargeCardsFromType_ = type; }

 private:
  int64_t rechargeCardsFromType_ = 0;
};
