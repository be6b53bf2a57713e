#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"

// A position on the earth, in degrees.
struct VZCoordinate {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const VZCoordinate&) const = default;
};

// The one location model: the last located city, province and district (suffixes stripped)
// and position; nothing before the first fix (and no position after a failure).
class VZLocationModel : public kit::Object {
 public:
  static std::shared_ptr<VZLocationModel> shareIntance();

  const std::optional<std::string>& city() const { return city_; }
  void setCity(std::optional<std::string> v) { city_ = std::move(v); }
  const std::optional<std::string>& province() const { return province_; }
  void setProvince(std::optional<std::string> v) { province_ = std::move(v); }
  const std::optional<std::string>& district() const { return district_; }
  void setDistrict(std::optional<std::string> v) { district_ = std::move(v); }
  const std::optional<VZCoordinate>& userLocation() const { return userLocation_; }
  void setUserLocation(std::optional<VZCoordinate> v) { userLocation_ = v; }

 private:
  std::optional<std::string> city_, province_, district_;
  std::optional<VZCoordinate> userLocation_;
};
