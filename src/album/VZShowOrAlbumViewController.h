#pragma once

#include <cstdint>
#include <memory>

#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;

// A user's posts or albums; type 0 is the user's own posts, "我的秀".
class VZShowOrAlbumViewController : public VZBaseVC {
 public:
  void viewDidLoad() override;
  const std::shared_ptr<VZUserInfoItem>& userInfoItem() const { return userInfoItem_; }
  void setUserInfoItem(std::shared_ptr<VZUserInfoItem> v) { userInfoItem_ = std::move(v); }
  int64_t type() const { return type_; }
  void setType(int64_t v) { type_ = v; }

 private:
  std::shared_ptr<VZUserInfoItem> userInfoItem_;
  int64_t type_ = 0;
};
