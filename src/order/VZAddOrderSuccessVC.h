#pragma once

#include "order/VZNewOrderResultVC.h"

// The result page "支付结果" of an order placed by scanning a shop's code: the booking's result
// page under its own title.
class VZAddOrderSuccessVC : public VZNewOrderResultVC {
 protected:
  std::string pageTitle() const override { return "支付结果"; }
};
