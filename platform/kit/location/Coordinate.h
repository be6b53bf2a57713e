#pragma once

namespace kit {

// A position on the earth in degrees of WGS-84: the one coordinate of the platform's location
// services and of the maps drawn on it (no datum shift anywhere).
struct LocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const LocationCoordinate2D&) const = default;
};

inline LocationCoordinate2D LocationCoordinate2DMake(double latitude, double longitude) {
  return {latitude, longitude};
}

// Whether the coordinate lies within the earth's ranges (latitude ±90, longitude ±180, finite).
bool LocationCoordinate2DIsValid(LocationCoordinate2D coordinate);

}  // namespace kit
