/*
 * Turns position fixes into place names and measures distances from the last fix. A fix comes from
 * the location manager or a map's user location, passes through reverseLocation, which stores it
 * and starts a search, and ends in onReGeocodeSearchDone, which stores the names and tells the
 * listener. Failures of the manager, the search or the map meet in fail, which clears the stored
 * results first. The listener is held weakly, so a screen that has gone is simply not told.
 */
#include "service/location/VZLocationModel.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "amap/AMapServices.h"
#include "amap/MAMapView.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"

namespace {

// Where distances are measured from while there is no fix.
constexpr VZCoordinate kFixedPoint{39.9042000, 116.4074000};

// A name with its administrative suffix cut; a blank name stays empty.
std::string cutName(const std::string& name) {
  return VZStringUtil::shareInstance()->isNONil(name) ? VZStringUtil::getCityNameWithOutSuffix(name) : std::string();
}

}  // namespace

std::shared_ptr<VZLocationModel> VZLocationModel::shareIntance() {
  return kit::Singleton<VZLocationModel>::get(&VZLocationModel::initMapView);
}

void VZLocationModel::initMapView() {
  const std::string key = kit::Settings::shared().string("amap_api_key").value_or("");
  MAMapServices::sharedServices()->setApiKey(key);
  AMapSearchServices::sharedServices()->setApiKey(key);
  // The delegates are handed over as shared pointers to this object, so it must already be owned
  // by one when this runs.
  auto me = self<VZLocationModel>();
  search_ = kit::make<AMapSearchAPI>();
  search_->setDelegate(std::static_pointer_cast<AMapSearchDelegate>(me));
  locationManager_ = kit::make<kit::LocationManager>();
  locationManager_->setDelegate(std::static_pointer_cast<kit::LocationManagerDelegate>(me));
  locationManager_->setDesiredAccuracy(kit::kLocationAccuracyBest);
  locationManager_->setDistanceFilter(1000);
  if (kit::Device::current().systemVersionNumber() >= 8.0) locationManager_->requestWhenInUseAuthorization();
}

void VZLocationModel::startMALocation(std::weak_ptr<locationDelegate> delegate) {
  // Replaces the previous listener at once, so the answer to a search still under way goes to the
  // new one.
  delegate_ = std::move(delegate);
  locationManager_->startUpdatingLocation();
}

void VZLocationModel::reverseLocation(const std::shared_ptr<kit::Location>& location) {
  // Stored before the names are known: distances use the new fix immediately, while city and
  // province still hold the previous result until the search answers. The location must not be
  // null.
  userLocation_ = location;
  auto request = std::make_shared<AMapReGeocodeSearchRequest>();
  request->location =
      AMapGeoPoint::locationWithLatitude(location->coordinate().latitude, location->coordinate().longitude);
  request->radius = 100;
  search_->AMapReGoecodeSearch(request);
}

void VZLocationModel::didUpdateToLocation(kit::LocationManager&, const std::shared_ptr<kit::Location>& newLocation,
                                          const std::shared_ptr<kit::Location>&) {
  reverseLocation(newLocation);
}

void VZLocationModel::didFailWithError(kit::LocationManager&, const kit::Error& error) {
  fail(error);
}

void VZLocationModel::onReGeocodeSearchDone(const AMapReGeocodeSearchRequest&,
                                            const AMapReGeocodeSearchResponse& response) {
  if (!response.regeocode) {
    fail(std::nullopt);
    return;
  }
  const AMapAddressComponent& component = response.regeocode->addressComponent;
  province_ = cutName(component.province);
  city_ = cutName(component.city);
  district_ = cutName(component.district);
  // A blank city takes the province's name, already cut, so a place that is its own province still
  // has a city. The test looks at the raw component, not at the cut name.
  if (!VZStringUtil::shareInstance()->isNONil(component.city)) city_ = province_;
  // Locked once, so the same listener stays alive for both calls even if the first one starts a
  // new run with another listener.
  auto listener = delegate();
  if (listener) listener->didMAlocationSuccess(userLocation_);
  if (listener) listener->didLocationSuccessWithUserProvince(province_, city_);
}

// Despite its name this is the search's failure callback.
void VZLocationModel::AMapSearchRequest(const AMapSearchObject&, const kit::Error& error) {
  fail(error);
}

void VZLocationModel::didUpdateUserLocation(MAMapView& map, const std::shared_ptr<MAUserLocation>& userLocation, bool) {
  // Turned off before the fix is used, so the map is asked for one position and not a stream of
  // them.
  map.setShowsUserLocation(false);
  if (userLocation) reverseUserLocation(userLocation);
}

void VZLocationModel::reverseUserLocation(const std::shared_ptr<MAUserLocation>& userLocation) {
  // An update without a location is dropped, and the listener hears nothing.
  if (userLocation->location()) reverseLocation(userLocation->location());
}

void VZLocationModel::didFailToLocateUserWithError(MAMapView& map, const std::optional<kit::Error>& error) {
  map.setShowsUserLocation(false);
  if (error) fail(error);
}

void VZLocationModel::fail(const std::optional<kit::Error>& error) {
  // Cleared before the listener is told, so it finds no stale names when it reads the model in its
  // callback. Distances are measured from kFixedPoint again until the next fix.
  userLocation_.reset();
  city_.reset();
  province_.reset();
  district_.reset();
  if (auto listener = delegate()) listener->didMALocationFailWithError(error);
}

double VZLocationModel::getUserLocationDistanceWithLa(const nlohmann::json& latitude,
                                                      const nlohmann::json& longitude) const {
  // Also a possible real distance, so a caller cannot tell the two apart; distanceText shows it as
  // "1.0km".
  constexpr double kUnmeasured = 1000;
  if (!latitude.is_number() || !longitude.is_number()) return kUnmeasured;
  double lat = latitude.get<double>(), lon = longitude.get<double>();
  // Each value is scaled on its own and before the range check, which would otherwise reject it:
  // 39904200 becomes 39.9042.
  if (lat > 1000000) lat /= 1000000;
  if (lon > 1000000) lon /= 1000000;
  const VZCoordinate target{lat, lon};
  if (!kit::LocationCoordinate2DIsValid(target)) return kUnmeasured;
  const VZCoordinate origin = userLocation_ ? userLocation_->coordinate() : kFixedPoint;
  return kit::geodesicDistance(origin, target);
}

std::optional<std::string> VZLocationModel::distanceTextWithLa(const nlohmann::json& latitude,
                                                               const nlohmann::json& longitude) const {
  // Only null gives no text. A coordinate sent as a string passes this test, counts as unmeasured
  // and shows "1.0km".
  if (latitude.is_null() || longitude.is_null()) return std::nullopt;
  return distanceText(getUserLocationDistanceWithLa(latitude, longitude));
}

std::string VZLocationModel::distanceText(double metres) {
  char text[32];
  // Examples: 85 gives " 85m", 1500 gives "1.5km", and exactly 100000 still gives "100.0km"
  // because only larger values take the ">100km" branch.
  if (metres < 1000) {
    std::snprintf(text, sizeof text, "%3.0fm", metres);
  } else if (metres > 100000) {
    return ">100km";
  } else {
    std::snprintf(text, sizeof text, "%3.1fkm", metres / 1000);
  }
  return text;
}
