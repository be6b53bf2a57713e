#pragma once

#include <memory>

#include "kit/Forward.h"

// Told of a tap on a feed cell's author bar, with the cell's item.
class VZFeedCellDelegate {
 public:
  virtual ~VZFeedCellDelegate() = default;
  virtual void onBottomViewClick(const std::shared_ptr<kit::Object>& item) { (void)item; }
};
