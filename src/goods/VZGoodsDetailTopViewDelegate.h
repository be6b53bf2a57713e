#pragma once

// What the goods page hears of its top block: the red-packet strip was tapped.
class VZGoodsDetailTopViewDelegate {
 public:
  virtual ~VZGoodsDetailTopViewDelegate() = default;
  virtual void clickStoreRed() = 0;
};
