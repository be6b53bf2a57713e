#pragma once

#include <cstdint>
#include <optional>

#include "ui/base/VZBaseVC.h"

// The group-deal page of the deal `couponsID`.
class VZVoucherController : public VZBaseVC {
 public:
  const std::optional<int64_t>& couponsID() const { return couponsID_; }
  void setCouponsID(std::optional<int64_t> id) { couponsID_ = id; }

 private:
  std::optional<int64_t> couponsID_;
};
