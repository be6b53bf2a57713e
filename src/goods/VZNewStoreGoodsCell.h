#pragma once

#include <cstdint>

#include "kit/system/Device.h"
#include "lq/WaterfallGridView.h"

// The shop-goods card of the waterfall feed (layout 6): the first card is taller. The goods
// area completes its look.
class VZNewStoreGoodsCell : public lq::WaterfallGridCell {
 public:
  virtual void setup() {}
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double, int64_t index) {
    return (kit::Screen::main().bounds().size.width - 18) / 2 + (index == 0 ? 110 : 65);
  }
};
