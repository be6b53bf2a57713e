#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

class VZShopProfileItem;

// The shop page; the shop shown needs at least its `store_id`.
class VZStoreDetailController : public VZBaseVC {
 public:
  const std::shared_ptr<VZShopProfileItem>& distanceItem() const { return distanceItem_; }
  void setDistanceItem(std::shared_ptr<VZShopProfileItem> item) { distanceItem_ = std::move(item); }
  // The shop to load when it is opened by its id alone.
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }

 private:
  std::shared_ptr<VZShopProfileItem> distanceItem_;
  std::optional<std::string> store_id_;
};
