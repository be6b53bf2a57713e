#include "deal/VZVoucherController.h"
