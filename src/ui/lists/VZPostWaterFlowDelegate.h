#pragma once

#include <memory>

class VZPostDetailItem;

// Told of a tap on a waterfall card's author bar, with the card's post.
class VZPostWaterFlowDelegate {
 public:
  virtual ~VZPostWaterFlowDelegate() = default;
  virtual void onWaterFlowBottomViewClick(const std::shared_ptr<VZPostDetailItem>& post) { (void)post; }
};
