#pragma once

#include "ui/base/VZBaseVC.h"

// The recharge-cards page of the wallet.
class VZRechargeableCardsVC : public VZBaseVC {};
