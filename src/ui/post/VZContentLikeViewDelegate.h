/*
 * Gives both callbacks empty bodies, so an owner overrides just the taps it handles.
 */
#pragma once

#include <memory>

class VZUserInfoItem;

// The likes row's taps.
class VZContentLikeViewDelegate {
 public:
  virtual ~VZContentLikeViewDelegate() = default;
  virtual void onLikeListClick() {}
  virtual void onLikeViewHeaerClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
};
