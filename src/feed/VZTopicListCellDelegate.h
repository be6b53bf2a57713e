#pragma once

#include <memory>

class VZUserInfoItem;

// Told of a tap on a topic row's avatar, with the post's author.
class VZTopicListCellDelegate {
 public:
  virtual ~VZTopicListCellDelegate() = default;
  virtual void clickHeaderWith(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
};
