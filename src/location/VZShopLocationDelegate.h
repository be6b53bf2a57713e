#pragma once

#include <optional>
#include <string>

#include "location/VZLocationModel.h"

// What the map screen for picking a place tells its delegate.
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
