#pragma once

// What a screen hears of the goods shop row: the shop block was tapped.
class VZGoodsDetailShopInfoCellDelegate {
 public:
  virtual ~VZGoodsDetailShopInfoCellDelegate() = default;
  virtual void clickShop() = 0;
};
