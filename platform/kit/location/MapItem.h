#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "kit/location/Coordinate.h"

namespace kit {

// Launch options of the system maps, under the platform's key names.
inline constexpr const char* kLaunchOptionsDirectionsModeKey = "MKLaunchOptionsDirectionsModeKey";
inline constexpr const char* kLaunchOptionsDirectionsModeDriving = "MKLaunchOptionsDirectionsModeDriving";
inline constexpr const char* kLaunchOptionsDirectionsModeWalking = "MKLaunchOptionsDirectionsModeWalking";
inline constexpr const char* kLaunchOptionsShowsTrafficKey = "MKLaunchOptionsShowsTrafficKey";
// Option values as text; a yes/no option is "YES" or "NO".
using LaunchOptions = std::map<std::string, std::string>;

// A place for the system maps: a coordinate and its address fields (street, city …).
class Placemark : public Object {
 public:
  virtual void initWithCoordinate(LocationCoordinate2D coordinate,
                                  std::map<std::string, std::string> addressDictionary);
  LocationCoordinate2D coordinate() const { return coordinate_; }
  const std::map<std::string, std::string>& addressDictionary() const { return address_; }

 private:
  LocationCoordinate2D coordinate_;
  std::map<std::string, std::string> address_;
};

// An item the system maps can open: the current location, or a placemark with a name.
class MapItem : public Object {
 public:
  static std::shared_ptr<MapItem> mapItemForCurrentLocation();
  virtual void initWithPlacemark(std::shared_ptr<Placemark> placemark);

  bool isCurrentLocation() const { return current_; }
  const std::shared_ptr<Placemark>& placemark() const { return placemark_; }
  const std::optional<std::string>& name() const { return name_; }
  void setName(std::optional<std::string> name) { name_ = std::move(name); }

  // Opens the items in the system maps (recorded in order); answers yes.
  static bool openMapsWithItems(const std::vector<std::shared_ptr<MapItem>>& items, const LaunchOptions& launchOptions);

  struct Opening {
    std::vector<std::shared_ptr<MapItem>> items;
    LaunchOptions launchOptions;
  };
  static std::vector<Opening> openedForTests();

 private:
  bool current_ = false;
  std::shared_ptr<Placemark> placemark_;
  std::optional<std::string> name_;
};

}  // namespace kit
