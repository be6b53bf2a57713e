#pragma once

#include <memory>

#include "ui/base/VZTableBaseVC.h"

class VZUserInfoItem;

// The user's red packets, "我的红包"; made with the three list flags.
class VZMyRedPackedViewController : public VZTableBaseVC {
 public:
  void viewDidLoad() override;
  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }

 private:
  std::shared_ptr<VZUserInfoItem> userInfo_;
};
