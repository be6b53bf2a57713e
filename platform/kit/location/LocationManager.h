#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Make.h"
#include "kit/location/Location.h"

namespace kit {

class LocationManager;

// The platform's location error domain and its codes.
inline constexpr const char* kLocationErrorDomain = "kCLErrorDomain";
namespace location_error {
inline constexpr int64_t kLocationUnknown = 0;
inline constexpr int64_t kDenied = 1;
inline constexpr int64_t kNetwork = 2;
inline constexpr int64_t kHeadingFailure = 3;
inline constexpr int64_t kDeferredCanceled = 15;
inline constexpr int64_t kRangingFailure = 17;
}  // namespace location_error

enum class LocationAuthorizationStatus : int {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  AuthorizedAlways = 3,
  AuthorizedWhenInUse = 4,
};

// The platform's accuracy constants, in metres (best is a negative marker).
inline constexpr LocationAccuracy kLocationAccuracyBestForNavigation = -2;
inline constexpr LocationAccuracy kLocationAccuracyBest = -1;
inline constexpr LocationAccuracy kLocationAccuracyNearestTenMeters = 10;
inline constexpr LocationAccuracy kLocationAccuracyHundredMeters = 100;
inline constexpr LocationAccuracy kLocationAccuracyKilometer = 1000;
inline constexpr LocationAccuracy kLocationAccuracyThreeKilometers = 3000;
// A distance filter that lets every fix through.
inline constexpr LocationDistance kDistanceFilterNone = -1;

class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  // The newer report of fixes; false when not answered, and the manager then uses the older one.
  virtual bool didUpdateLocations(LocationManager&, const std::vector<std::shared_ptr<Location>>& locations) {
    return (void)locations, false;
  }
  // The older report: the new fix and the one delivered before it (none for the first).
  virtual void didUpdateToLocation(LocationManager&, const std::shared_ptr<Location>& newLocation,
                                   const std::shared_ptr<Location>& oldLocation) {
    (void)newLocation, (void)oldLocation;
  }
  virtual void didFailWithError(LocationManager&, const Error& error) { (void)error; }
  virtual void didChangeAuthorizationStatus(LocationManager&, LocationAuthorizationStatus status) { (void)status; }
};

// Delivers the device's position fixes to its delegate on the main loop while updating. A fix
// reaches it only when it lies farther than the distance filter from the fix it delivered last
// (the first always); each start of updating reports the current fix first, filter or not. Starting while location is
// denied or restricted fails with kDenied; while the user has not decided, fixes wait for the answer.
class LocationManager : public Object {
 public:
  ~LocationManager() override;

  std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<LocationManagerDelegate> d) { delegate_ = std::move(d); }
  LocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(LocationAccuracy v) { desiredAccuracy_ = v; }
  LocationDistance distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(LocationDistance v) { distanceFilter_ = v; }

  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdatingForTests() const { return updating_; }
  // The fix delivered last, none before the first.
  const std::shared_ptr<Location>& location() const { return location_; }

  static LocationAuthorizationStatus authorizationStatus();
  static bool locationServicesEnabled() { return true; }
  // Asks the user once while the status is undecided; the answer comes on the next turn of
  // the main loop, and every manager's delegate hears the new status.
  void requestWhenInUseAuthorization();
  void requestAlwaysAuthorization();

 private:
  friend class LocationDevice;
  // The fix, when the manager is updating and (unless `filtered` is false) it passes the filter.
  void deliver(const std::shared_ptr<Location>& fix, bool filtered = true);
  void fail(const Error& error);

  std::weak_ptr<LocationManagerDelegate> delegate_;
  LocationAccuracy desiredAccuracy_ = kLocationAccuracyBest;
  LocationDistance distanceFilter_ = kDistanceFilterNone;
  bool updating_ = false;
  std::shared_ptr<Location> location_;
};

// The device's one position, which tests (and the desktop host) drive. Reset between tests.
class LocationDevice {
 public:
  // A fix at the coordinate with the accuracy, dated by the clock, reaching every updating
  // manager on the main loop.
  static void setFixForTests(LocationCoordinate2D coordinate, LocationAccuracy accuracy = 5);
  // An error of the location domain with the code, reaching every updating manager.
  static void failForTests(int64_t code);
  static void setAuthorizationStatusForTests(LocationAuthorizationStatus status);
  // The user's answer to the permission request (yes by default).
  static void setAuthorizationAnswerForTests(bool grants);
  static int authorizationRequestsForTests();
  // The desktop host: the fix at `position` when one is given (the window's option), else the
  // one of the settings' "location" (latitude, longitude, accuracy); without a valid one,
  // location is denied.
  static void configureFromSettings(std::optional<LocationCoordinate2D> position = std::nullopt);

  static void resetForTests();

 private:
  friend class LocationManager;
  static void requestAuthorization(LocationAuthorizationStatus granted);
  static void startUpdating(const std::shared_ptr<LocationManager>& manager);
  static void stopUpdating(LocationManager* manager);
};

}  // namespace kit
