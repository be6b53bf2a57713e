#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;

// The album page of the album `collectId`.
class VZUserCollectVC : public VZBaseVC {
 public:
  const std::optional<std::string>& collectId() const { return collectId_; }
  void setCollectId(std::optional<std::string> value) { collectId_ = std::move(value); }
  const std::optional<std::string>& collectTitle() const { return collectTitle_; }
  void setCollectTitle(std::optional<std::string> value) { collectTitle_ = std::move(value); }
  // Another user's album, and its owner.
  bool isFromOther() const { return isFromOther_; }
  void setIsFromOther(bool value) { isFromOther_ = value; }
  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }
  void setUserItem(std::shared_ptr<VZUserInfoItem> value) { userItem_ = std::move(value); }

 private:
  std::optional<std::string> collectId_;
  std::optional<std::string> collectTitle_;
  bool isFromOther_ = false;
  std::shared_ptr<VZUserInfoItem> userItem_;
};
