#pragma once

#include <memory>

#include "kit/Forward.h"

class VZUserInfoItem;

// Told when the follow button of a user row is tapped: the row's user and the button, whose
// selected state means "followed".
class searchUserCellDelegate {
 public:
  virtual ~searchUserCellDelegate() = default;
  virtual void follow(const std::shared_ptr<VZUserInfoItem>& user, kit::Button& sender) {
    (void)user;
    (void)sender;
  }
};
