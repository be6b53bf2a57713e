#pragma once

#include <memory>
#include <string>

#include "ui/base/VZBaseVC.h"

class VZCouponsItem;
class VZRedPacketItem;

// The confirmation page of a group-deal order: the order placement issue builds its pay flow; it
// is titled and keeps what its opener hands it.
class VZOrderConfirmController : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::string& orderCount() const { return orderCount_; }
  void setOrderCount(std::string v) { orderCount_ = std::move(v); }
  const std::string& orderType() const { return orderType_; }
  void setOrderType(std::string v) { orderType_ = std::move(v); }
  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string v) { orderID_ = std::move(v); }
  const std::shared_ptr<VZCouponsItem>& orderInfo() const { return orderInfo_; }
  void setOrderInfo(std::shared_ptr<VZCouponsItem> v) { orderInfo_ = std::move(v); }
  bool rePay() const { return rePay_; }
  void setRePay(bool v) { rePay_ = v; }
  const std::shared_ptr<VZRedPacketItem>& userRed() const { return userRed_; }
  void setUserRed(std::shared_ptr<VZRedPacketItem> v) { userRed_ = std::move(v); }

 private:
  std::string orderCount_, orderType_, orderID_;
  std::shared_ptr<VZCouponsItem> orderInfo_;
  bool rePay_ = false;
  std::shared_ptr<VZRedPacketItem> userRed_;
};
