#pragma once

#include "kit/system/Device.h"
#include "lq/WaterfallGridView.h"

// The card of goods served at the shop or at home (layout 7). The goods area completes its look.
class VZToStoreOrHomeGoodsCell : public lq::WaterfallGridCell {
 public:
  virtual void setup() {}
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) {
    return (kit::Screen::main().bounds().size.width - 18) / 2 + 66;
  }
};
