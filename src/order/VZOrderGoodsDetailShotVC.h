#pragma once

#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The snapshot of the design booked in an order.
class VZOrderGoodsDetailShotVC : public VZBaseVC {
 public:
  const std::optional<std::string>& orderID() const { return orderID_; }
  void setOrderID(std::optional<std::string> id) { orderID_ = std::move(id); }

 private:
  std::optional<std::string> orderID_;
};
