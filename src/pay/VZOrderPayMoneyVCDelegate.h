#pragma once

#include <string>

// What the booking pay page tells its delegate. The operations are optional: false means "not
// implemented".
class VZOrderPayMoneyVCDelegate {
 public:
  virtual ~VZOrderPayMoneyVCDelegate() = default;
  // The payment of a page opened from a web page was verified: the order's id.
  virtual void paySuccess(const std::string& orderId) { (void)orderId; }
  // The user books again after the time to pay ran out: forget the chosen red packets.
  virtual bool cleanSubscribeTimeAndRedItem() { return false; }
  // Declared for the web page; the pay page never calls it.
  virtual bool payOutTime() { return false; }
};
