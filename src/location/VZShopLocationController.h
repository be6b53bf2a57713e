#pragma once

#include <memory>
#include <optional>
#include <string>

#include "location/VZLocationModel.h"
#include "location/VZShopLocationDelegate.h"
#include "ui/base/VZBaseVC.h"

// The map screen for picking a place. Its confirm button reports the place it holds to the
// delegate and leaves once the user has picked a place on the map.
class VZShopLocationController : public VZBaseVC {
 public:
  std::shared_ptr<VZShopLocationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZShopLocationDelegate> d) { delegate_ = std::move(d); }

  // The place the screen holds.
  struct Place {
    std::string formattedAddress;
    VZCoordinate coordinate;
    std::optional<std::string> province, city, district;
  };
  const Place& place() const { return place_; }
  // The user picks a place on the map.
  void pickPlace(Place place);
  bool hasPickedPlace() const { return picked_; }

  // The confirm button.
  void confirm();

 private:
  std::weak_ptr<VZShopLocationDelegate> delegate_;
  Place place_;
  bool picked_ = false;
};
