#pragma once

#include <memory>

#include "ui/VZBaseVC.h"

class VZShopProfileItem;

// The shop page; the shop shown needs at least its `store_id`.
class VZStoreDetailController : public VZBaseVC {
 public:
  const std::shared_ptr<VZShopProfileItem>& distanceItem() const { return distanceItem_; }
  void setDistanceItem(std::shared_ptr<VZShopProfileItem> item) { distanceItem_ = std::move(item); }

 private:
  std::shared_ptr<VZShopProfileItem> distanceItem_;
};
