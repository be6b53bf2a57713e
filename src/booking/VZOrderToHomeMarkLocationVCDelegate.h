#pragma once

#include <string>

#include "kit/location/Coordinate.h"

// What the map pin page hands back: the marked coordinate, its title (the search field's text)
// and its address.
class VZOrderToHomeMarkLocationVCDelegate {
 public:
  virtual ~VZOrderToHomeMarkLocationVCDelegate() = default;
  virtual void clicktOkMark(kit::LocationCoordinate2D coordinate, const std::string& titleAddress,
                            const std::string& commonAddress) {
    (void)coordinate, (void)titleAddress, (void)commonAddress;
  }
};
