#pragma once

#include "ui/VZBaseVC.h"

// The recharge-cards page of the wallet.
class VZRechargeableCardsVC : public VZBaseVC {};
