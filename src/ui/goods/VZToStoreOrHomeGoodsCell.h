#pragma once

#include "ui/goods/VZGoodsCardCell.h"

// The card of goods served at the shop or at home (layout 7): no booking marks, so the title may
// run almost the whole width.
class VZToStoreOrHomeGoodsCell : public VZGoodsCardCell {
 public:
  void setup() override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth);

 protected:
  void layoutTitle(double W) override;
};
