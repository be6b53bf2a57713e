#pragma once

#include <string>

// What the booking pay page tells its delegate.
class VZOrderPayMoneyVCDelegate {
 public:
  virtual ~VZOrderPayMoneyVCDelegate() = default;
  // The payment of a page opened from a web page was verified: the order's id.
  virtual void paySuccess(const std::string& orderId) { (void)orderId; }
};
