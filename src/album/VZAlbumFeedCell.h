#pragma once

#include "lq/WaterfallGridView.h"

// The album card of the waterfall feed (layout 1). The albums area completes its look; the row
// height is fixed.
class VZAlbumFeedCell : public lq::WaterfallGridCell {
 public:
  virtual void setUp() {}
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return 156; }
};
