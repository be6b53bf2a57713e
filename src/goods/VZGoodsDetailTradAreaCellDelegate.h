#pragma once

// What a screen hears of the business-district row: its arrow asks to expand or collapse.
class VZGoodsDetailTradAreaCellDelegate {
 public:
  virtual ~VZGoodsDetailTradAreaCellDelegate() = default;
  virtual void clickMoreArea() {}
};
