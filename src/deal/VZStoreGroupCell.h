#pragma once

#include "lq/WaterfallGridView.h"

// The group-deal card of the waterfall feed (layout 3). The deals area completes its look; the
// card is 101 points high.
class VZStoreGroupCell : public lq::WaterfallGridCell {
 public:
  virtual void setUp() {}
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return 101; }
  bool isShowName() const { return isShowName_; }
  void setIsShowName(bool v) { isShowName_ = v; }

 private:
  bool isShowName_ = false;
};
