#pragma once

#include <memory>
#include <optional>
#include <string>

#include "location/VZLocationModel.h"
#include "ui/VZBaseVC.h"

class VZShopLocationDelegate {
 public:
  virtual ~VZShopLocationDelegate() = default;
  // The confirmed place: formatted address, coordinate, province, city and district.
  virtual void getAddress(const std::string& address, VZCoordinate coordinate,
                          const std::optional<std::string>& province, const std::optional<std::string>& city,
                          const std::optional<std::string>& district) {
    (void)address, (void)coordinate, (void)province, (void)city, (void)district;
  }
  // The names less a final "市", "省", "区" or "县"; false when not answered.
  virtual bool touchUp(const std::optional<std::string>& province, const std::optional<std::string>& city,
                       const std::optional<std::string>& district) {
    (void)province, (void)city, (void)district;
    return false;
  }
};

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
