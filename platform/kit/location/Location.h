#pragma once

#include "kit/core/Make.h"
#include "kit/location/Coordinate.h"

namespace kit {

// Metres; a negative accuracy marks a value that is not known.
using LocationAccuracy = double;
using LocationDistance = double;

// One position fix: coordinate, altitude, accuracies and the date it was taken.
class Location : public Object {
 public:
  // A fix at the coordinate, accuracy 0, altitude 0 (vertical accuracy unknown), dated now.
  virtual void initWithLatitude(double latitude, double longitude);
  virtual void initWithCoordinate(LocationCoordinate2D coordinate, double altitude, LocationAccuracy horizontalAccuracy,
                                  LocationAccuracy verticalAccuracy, double timestamp);

  LocationCoordinate2D coordinate() const { return coordinate_; }
  double altitude() const { return altitude_; }
  LocationAccuracy horizontalAccuracy() const { return horizontalAccuracy_; }
  LocationAccuracy verticalAccuracy() const { return verticalAccuracy_; }
  // Seconds since 1970-01-01 UTC (the clock's date).
  double timestamp() const { return timestamp_; }

  // The length of the WGS-84 geodesic to the other location, in metres; NaN when either
  // coordinate lies outside the earth's ranges.
  LocationDistance distanceFromLocation(const Location& other) const;

 private:
  LocationCoordinate2D coordinate_;
  double altitude_ = 0;
  LocationAccuracy horizontalAccuracy_ = 0, verticalAccuracy_ = -1;
  double timestamp_ = 0;
};

// The geodesic distance between two coordinates on WGS-84, in metres (NaN outside the ranges).
LocationDistance geodesicDistance(LocationCoordinate2D from, LocationCoordinate2D to);

}  // namespace kit
