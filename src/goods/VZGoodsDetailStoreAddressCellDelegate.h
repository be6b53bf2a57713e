#pragma once

// What a screen hears of the goods address row: its phone button was tapped.
class VZGoodsDetailStoreAddressCellDelegate {
 public:
  virtual ~VZGoodsDetailStoreAddressCellDelegate() = default;
  virtual void clickPhone() {}
};
