#pragma once

// What a screen hears of the shop red-packet panel: a packet's row was tapped.
class VZGoodsDetailStoreRedViewDelegate {
 public:
  virtual ~VZGoodsDetailStoreRedViewDelegate() = default;
  virtual void clickGetRedWith(long index) = 0;
};
