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
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }

 private:
  std::shared_ptr<VZShopProfileItem> distanceItem_;
  std::optional<std::string> store_id_;
  std::optional<std::string> store_name_;
};
