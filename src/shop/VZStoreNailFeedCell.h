#pragma once

#include "lq/WaterfallGridView.h"

// The technician card of the waterfall feed (layout 5); a null item shows the join card. The
// shops area completes its look.
class VZStoreNailFeedCell : public lq::WaterfallGridCell {
 public:
  virtual void setUp() {}
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return 150; }
};
