#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;

// Another user's page; only the given user's `user_id` need be set before it is pushed. Its title
// is the user's nick when the given record carries one.
class VZOtherNewestViewController : public VZBaseVC {
 public:
  void viewDidLoad() override;

  const std::shared_ptr<VZUserInfoItem>& otherUserInforItem() const { return otherUserInforItem_; }
  void setOtherUserInforItem(std::shared_ptr<VZUserInfoItem> item) { otherUserInforItem_ = std::move(item); }

 private:
  std::shared_ptr<VZUserInfoItem> otherUserInforItem_;
};
