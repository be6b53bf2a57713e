#pragma once

#include "kit/system/Device.h"
#include "lq/WaterfallGridView.h"

// The bookable-goods card of the waterfall feed (layout 4). The goods area completes its look.
class VZStoreGoodsCell : public lq::WaterfallGridCell {
 public:
  virtual void setup() {}
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) {
    return (kit::Screen::main().bounds().size.width - 18) / 2 + 66;
  }
};
