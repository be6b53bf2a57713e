#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pay/VZOrderPayMoneyVCDelegate.h"
#include "ui/base/VZBaseVC.h"

// The booking pay page. Opened from a web page (fromeType 2) it loads the booking order of
// subscribe_id; once the payment is verified it tells the delegate and pops itself.
class VZOrderPayMoneyVC : public VZBaseVC {
 public:
  int64_t fromeType() const { return fromeType_; }
  void setFromeType(int64_t type) { fromeType_ = type; }
  const std::optional<std::string>& subscribe_id() const { return subscribe_id_; }
  void setSubscribe_id(std::optional<std::string> id) { subscribe_id_ = std::move(id); }
  std::shared_ptr<VZOrderPayMoneyVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZOrderPayMoneyVCDelegate> d) { delegate_ = std::move(d); }

  // The service verified the payment of the order.
  void payVerified(const std::string& orderId);

 private:
  int64_t fromeType_ = 0;
  std::optional<std::string> subscribe_id_;
  std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate_;
};
