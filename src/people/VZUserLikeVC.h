#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;

// The posts a user liked.
class VZUserLikeVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }
  void setUserItem(std::shared_ptr<VZUserInfoItem> v) { userItem_ = std::move(v); }
  bool isOtherUser() const { return isOtherUser_; }
  void setIsOtherUser(bool v) { isOtherUser_ = v; }

 private:
  std::shared_ptr<VZUserInfoItem> userItem_;
  bool isOtherUser_ = false;
};
