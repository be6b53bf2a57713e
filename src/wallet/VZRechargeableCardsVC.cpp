#include "wallet/VZRechargeableCardsVC.h"
