#pragma once

#include "ui/goods/VZGoodsCardCell.h"

// The bookable-goods card of the waterfall feed (layout 4): the marks for booking at the shop and
// at home stand right behind the title, which shrinks to its text.
class VZStoreGoodsCell : public VZGoodsCardCell {
 public:
  void setup() override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth);

 protected:
  void layoutTitle(double W) override;
};
