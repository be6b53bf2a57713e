#pragma once

#include <memory>

class VZUserInfoItem;

// A tap on the avatar of a user row.
class VZUserFansCellDelegate {
 public:
  virtual ~VZUserFansCellDelegate() = default;
  virtual void onUserFansCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
};
