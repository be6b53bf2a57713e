#pragma once

// A tap on the likers strip's band.
class VZPostLikeViewDelegate {
 public:
  virtual ~VZPostLikeViewDelegate() = default;
  virtual void onScrollViewClick() {}
};
