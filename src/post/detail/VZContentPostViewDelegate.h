#pragma once

#include <cstdint>

// A tap on a picture of the post's picture block, by its index in the block's list.
class VZContentPostViewDelegate {
 public:
  virtual ~VZContentPostViewDelegate() = default;
  virtual void onPostImageSelected(int64_t index) { (void)index; }
};
