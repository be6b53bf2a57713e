/*
 * Plain data that a search takes in and hands back: request structs and response structs, none
 * with any logic beyond comparing points. The two families each hang from an empty base, so a
 * pointer to the base can carry whichever kind is in play, and the receiver has to know or cast to
 * the concrete type. Values start at usable defaults, so a caller sets the fields that differ.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A point of the search SDK, in degrees.
struct AMapGeoPoint {
  double latitude = 0;
  double longitude = 0;
  static AMapGeoPoint locationWithLatitude(double latitude, double longitude) { return {latitude, longitude}; }
  bool operator==(const AMapGeoPoint&) const = default;
};

// Requests.
struct AMapSearchObject {
  // The virtual destructor makes the base polymorphic: a request can be told apart with
  // dynamic_cast and is destroyed correctly through a base pointer.
  virtual ~AMapSearchObject() = default;
};
struct AMapReGeocodeSearchRequest : AMapSearchObject {
  AMapGeoPoint location;
  int64_t radius = 1000;
  bool requireExtension = false;
};
struct AMapGeocodeSearchRequest : AMapSearchObject {
  std::string address;
  std::string city;
};
struct AMapPOIAroundSearchRequest : AMapSearchObject {
  AMapGeoPoint location;
  std::string types;
  int64_t radius = 3000;
  int64_t sortrule = 0;  // 0 by distance, 1 by weight
  bool requireExtension = false;
};
struct AMapInputTipsSearchRequest : AMapSearchObject {
  std::string keywords;
  std::string city;
};

// Answers.
struct AMapAddressComponent {
  std::string province;
  std::string city;
  std::string district;
};
struct AMapReGeocode {
  std::string formattedAddress;
  AMapAddressComponent addressComponent;
};
struct AMapGeocode {
  std::string formattedAddress;
  AMapGeoPoint location;
};
struct AMapPOI {
  std::string name;
  std::string address;
  AMapGeoPoint location;
};
struct AMapTip {
  std::string name;
  std::string district;
  std::optional<AMapGeoPoint> location;  // none for a tip that is not a place
};

struct AMapSearchResponse {
  virtual ~AMapSearchResponse() = default;
};
struct AMapReGeocodeSearchResponse : AMapSearchResponse {
  // Test the pointer before reading it; the list responses below say the same with an empty
  // vector.
  std::shared_ptr<AMapReGeocode> regeocode;  // none: no result
};
struct AMapGeocodeSearchResponse : AMapSearchResponse {
  std::vector<AMapGeocode> geocodes;
};
struct AMapPOISearchResponse : AMapSearchResponse {
  std::vector<AMapPOI> pois;
};
struct AMapInputTipsSearchResponse : AMapSearchResponse {
  std::vector<AMapTip> tips;
};
