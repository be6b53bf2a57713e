#pragma once

#include <optional>
#include <string>

#include "service/location/VZLocationModel.h"

// What the shop position picker tells its delegate.
class VZShopLocationDelegate {
 public:
  virtual ~VZShopLocationDelegate() = default;
  // A confirmation with an address: the formatted address, the coordinate, province, city and
  // district as the screen holds them.
  virtual void getAddress(const std::string& address, VZCoordinate coordinate,
                          const std::optional<std::string>& province, const std::optional<std::string>& city,
                          const std::optional<std::string>& district) {
    (void)address, (void)coordinate, (void)province, (void)city, (void)district;
  }
  // A confirmation after a long press: the coordinate and the names less a final "市", "省",
  // "区" or "县"; false when not answered.
  virtual bool touchUp(VZCoordinate coordinate, const std::optional<std::string>& province,
                       const std::optional<std::string>& city, const std::optional<std::string>& district) {
    (void)coordinate, (void)province, (void)city, (void)district;
    return false;
  }
};
