#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;

// The users, albums and shops a user follows.
class VZUserFollowListViewController : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }
  bool isOther() const { return isOther_; }
  void setIsOther(bool v) { isOther_ = v; }

 private:
  std::shared_ptr<VZUserInfoItem> userInfo_;
  bool isOther_ = false;
};
