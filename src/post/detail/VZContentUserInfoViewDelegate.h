/*
 * Both handlers do nothing by default, so a receiver overrides just the taps it needs.
 */
#pragma once

#include <memory>

class VZUserInfoItem;

// The author bar's taps.
class VZContentUserInfoViewDelegate {
 public:
  virtual ~VZContentUserInfoViewDelegate() = default;
  virtual void onContentUserFollowBtnClick() {}
  virtual void onContentuserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
};
