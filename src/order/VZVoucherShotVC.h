#pragma once

#include <string>

#include "ui/base/VZBaseVC.h"

// The snapshot of the deal an order bought: the orders issue builds its blocks; it is titled and
// keeps the order number.
class VZVoucherShotVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string id) { orderID_ = std::move(id); }

 private:
  std::string orderID_;
};
