#pragma once

#include <cstdint>
#include <memory>

#include "ui/base/VZBaseVC.h"
#include "wallet/VZSetPayPasswordVCDelegate.h"

// The pay-password screen.
class VZSetPayPasswordVC : public VZBaseVC {
 public:
  // 0: set a new pay password (typed twice).
  int64_t setPayPasswordType() const { return setPayPasswordType_; }
  void setSetPayPasswordType(int64_t type) { setPayPasswordType_ = type; }
  // Shown modally (its back action dismisses it).
  bool isPresent() const { return isPresent_; }
  // Dismisses the screen when it is shown modally, else pops it.
  void goBack() override;
  void setIsPresent(bool value) { isPresent_ = value; }
  std::shared_ptr<VZSetPayPasswordVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSetPayPasswordVCDelegate> d) { delegate_ = std::move(d); }

 private:
  int64_t setPayPasswordType_ = 0;
  bool isPresent_ = false;
  std::weak_ptr<VZSetPayPasswordVCDelegate> delegate_;
};
