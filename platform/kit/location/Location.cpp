/*
 * Stores position fixes and measures the distance between them along the WGS-84 ellipsoid with
 * GeographicLib. The short initializer fills in defaults and passes on to the full one, and
 * distances between fixes go through the free function, which checks both coordinates first.
 */
#include "kit/location/Location.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <limits>

#include "kit/core/Clock.h"

namespace kit {

bool LocationCoordinate2DIsValid(LocationCoordinate2D c) {
  // The limits are inclusive, so the poles and the 180 degree meridian pass.
  return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::abs(c.latitude) <= 90 &&
         std::abs(c.longitude) <= 180;
}

LocationDistance geodesicDistance(LocationCoordinate2D from, LocationCoordinate2D to) {
  if (!LocationCoordinate2DIsValid(from) || !LocationCoordinate2DIsValid(to)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  double s12 = 0;
  // Inverse takes degrees and writes the length in metres into s12.
  GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, s12);
  return s12;
}

void Location::initWithLatitude(double latitude, double longitude) {
  // The vertical accuracy of -1 marks the altitude of 0 as unknown.
  initWithCoordinate({latitude, longitude}, 0, 0, -1, Clock::current().date());
}

void Location::initWithCoordinate(LocationCoordinate2D coordinate, double altitude, LocationAccuracy horizontalAccuracy,
                                  LocationAccuracy verticalAccuracy, double timestamp) {
  coordinate_ = coordinate;
  altitude_ = altitude;
  horizontalAccuracy_ = horizontalAccuracy;
  verticalAccuracy_ = verticalAccuracy;
  timestamp_ = timestamp;
}

LocationDistance Location::distanceFromLocation(const Location& other) const {
  return geodesicDistance(coordinate_, other.coordinate_);
}

}  // namespace kit
