/*
 * Holds what the paged post screen is given before it is shown: the posts, the starting position
 * and details of the author. The setters only store their values, so keeping them consistent is up
 * to the caller.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/VZBaseVC.h"

class VZPostDetailItem;
class VZUserInfoItem;

// The paged post detail: one page per post of `dataArray`, starting at `currentIndex`.
class VZContentViewController : public VZBaseVC {
 public:
  uint64_t currentIndex() const { return currentIndex_; }
  void setCurrentIndex(uint64_t value) { currentIndex_ = value; }
  bool isShowTabbar() const { return isShowTabbar_; }
  void setIsShowTabbar(bool value) { isShowTabbar_ = value; }
  const std::optional<std::string>& nick_name() const { return nick_name_; }
  void setNick_name(std::optional<std::string> value) { nick_name_ = std::move(value); }
  const std::vector<std::shared_ptr<VZPostDetailItem>>& dataArray() const { return dataArray_; }
  void setDataArray(std::vector<std::shared_ptr<VZPostDetailItem>> value) { dataArray_ = std::move(value); }
  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> value) { userInfo_ = std::move(value); }

 private:
  // An index into dataArray_, not checked by the setter; VZRoutes::postDetail refuses an index
  // outside the list before setting both.
  uint64_t currentIndex_ = 0;
  bool isShowTabbar_ = false;
  std::optional<std::string> nick_name_;
  std::vector<std::shared_ptr<VZPostDetailItem>> dataArray_;
  // Null when the starting post is null or has no user.
  std::shared_ptr<VZUserInfoItem> userInfo_;
};
