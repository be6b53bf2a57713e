#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;

// The user's album grid, "我的收藏".
class VZCollectAlbumVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::shared_ptr<VZUserInfoItem>& userInfoItem() const { return userInfoItem_; }
  void setUserInfoItem(std::shared_ptr<VZUserInfoItem> v) { userInfoItem_ = std::move(v); }

 private:
  std::shared_ptr<VZUserInfoItem> userInfoItem_;
};
