#pragma once

#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The goods page: it loads the goods and its shop by their ids.
class VZOrderGoodsDetailVC : public VZBaseVC {
 public:
  const std::optional<std::string>& goodsID() const { return goodsID_; }
  void setGoodsID(std::optional<std::string> id) { goodsID_ = std::move(id); }
  const std::optional<std::string>& storeID() const { return storeID_; }
  void setStoreID(std::optional<std::string> id) { storeID_ = std::move(id); }

 private:
  std::optional<std::string> goodsID_, storeID_;
};
