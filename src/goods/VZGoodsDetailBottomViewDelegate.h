#pragma once

// What the goods page hears of its bottom bar.
class VZGoodsDetailBottomViewDelegate {
 public:
  virtual ~VZGoodsDetailBottomViewDelegate() = default;
  virtual void clickContactService() = 0;
  virtual void clickGoOrder() = 0;
};
