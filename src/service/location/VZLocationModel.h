#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "amap/AMapSearchAPI.h"
#include "amap/MAMapViewDelegate.h"
#include "kit/location/Coordinate.h"
#include "kit/location/LocationManager.h"

class MAMapView;

// A position on the earth, in degrees: the platform's coordinate.
using VZCoordinate = kit::LocationCoordinate2D;

// The listener of a locating run. Each operation is optional.
class locationDelegate {
 public:
  virtual ~locationDelegate() = default;
  // A fix was turned into names; told first.
  virtual void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) { (void)userLocation; }
  // The fix or its geocoding failed; no error for an answer without a result.
  virtual void didMALocationFailWithError(const std::optional<kit::Error>& error) { (void)error; }
  // The located province and city, suffixes cut; told second.
  virtual void didLocationSuccessWithUserProvince(const std::optional<std::string>& province,
                                                  const std::optional<std::string>& city) {
    (void)province, (void)city;
  }
};

// The one location model: takes fixes from the location manager, turns each into a province,
// city and district by reverse geocoding, and tells the screen that started locating last. It
// keeps the last fix, from which distances are measured.
class VZLocationModel : public kit::Object,
                        public kit::LocationManagerDelegate,
                        public AMapSearchDelegate,
                        public MAMapViewDelegate {
 public:
  static std::shared_ptr<VZLocationModel> shareIntance();
  // Keys on the map and search services, the search object, and the location manager (best
  // accuracy, a 1000 m filter; permission asked while in use on system 8.0 and later).
  virtual void initMapView();

  std::shared_ptr<locationDelegate> delegate() const { return delegate_.lock(); }
  // Makes the caller the one listener and (re)starts updating.
  void startMALocation(std::weak_ptr<locationDelegate> delegate);
  // Stores the fix and asks for its names (radius 100 m).
  void reverseLocation(const std::shared_ptr<kit::Location>& location);

  // Metres from the last fix (or, without one, from the fixed point 39.9042, 116.4074) to the
  // point. Either argument not a number, or a point off the earth's ranges: 1000. A value above
  // 1,000,000 is read as millionths of a degree.
  double getUserLocationDistanceWithLa(const nlohmann::json& latitude, const nlohmann::json& longitude) const;
  // The distance from the user to the point as the goods lists show it: "%3.0fm" below 1000 m,
  // ">100km" beyond 100 km, else "%3.1fkm" (numbers padded to three places); nothing when either
  // coordinate is missing (absent or null).
  std::optional<std::string> distanceTextWithLa(const nlohmann::json& latitude, const nlohmann::json& longitude) const;
  static std::string distanceText(double metres);

  const std::optional<std::string>& city() const { return city_; }
  void setCity(std::optional<std::string> v) { city_ = std::move(v); }
  const std::optional<std::string>& province() const { return province_; }
  void setProvince(std::optional<std::string> v) { province_ = std::move(v); }
  const std::optional<std::string>& district() const { return district_; }
  void setDistrict(std::optional<std::string> v) { district_ = std::move(v); }
  const std::shared_ptr<kit::Location>& userLocation() const { return userLocation_; }
  void setUserLocation(std::shared_ptr<kit::Location> v) { userLocation_ = std::move(v); }
  // A map whose user-location updates the model may take as fixes (none unless attached).
  const std::shared_ptr<MAMapView>& mapView() const { return mapView_; }
  void setMapView(std::shared_ptr<MAMapView> v) { mapView_ = std::move(v); }
  const std::shared_ptr<AMapSearchAPI>& search() const { return search_; }
  const std::shared_ptr<kit::LocationManager>& locationManager() const { return locationManager_; }

  // kit::LocationManagerDelegate
  void didUpdateToLocation(kit::LocationManager&, const std::shared_ptr<kit::Location>& newLocation,
                           const std::shared_ptr<kit::Location>& oldLocation) override;
  void didFailWithError(kit::LocationManager&, const kit::Error& error) override;
  // AMapSearchDelegate
  void onReGeocodeSearchDone(const AMapReGeocodeSearchRequest& request,
                             const AMapReGeocodeSearchResponse& response) override;
  void AMapSearchRequest(const AMapSearchObject& request, const kit::Error& error) override;
  // MAMapViewDelegate: the map's user location is turned off, then taken as a fix.
  void didUpdateUserLocation(MAMapView& map, const std::shared_ptr<MAUserLocation>& userLocation,
                             bool updatingLocation) override;
  void didFailToLocateUserWithError(MAMapView& map, const std::optional<kit::Error>& error) override;
  void reverseUserLocation(const std::shared_ptr<MAUserLocation>& userLocation);

 private:
  void fail(const std::optional<kit::Error>& error);

  std::weak_ptr<locationDelegate> delegate_;
  std::optional<std::string> city_, province_, district_;
  std::shared_ptr<kit::Location> userLocation_;
  std::shared_ptr<MAMapView> mapView_;
  std::shared_ptr<AMapSearchAPI> search_;
  std::shared_ptr<kit::LocationManager> locationManager_;
};
