/*
 * Keeps one process-wide location state, made of the permission status, the current fix and a weak
 * list of managers, and passes its changes on to the managers' delegates. Managers ask the device
 * to start updates or request permission; answers, fixes and errors come back through tasks posted
 * to the main run loop. Each task looks at the state again when it runs, and a manager that is not
 * updating drops fixes and errors.
 */
#include "kit/location/LocationManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Settings.h"

namespace kit {

namespace {

struct DeviceState {
  LocationAuthorizationStatus status = LocationAuthorizationStatus::NotDetermined;
  // What the next permission request is answered with: true grants what was asked for, false
  // denies it.
  bool answer = true;
  // True from a request until its posted answer runs, so a second request in between is ignored.
  bool asking = false;
  int requests = 0;
  std::shared_ptr<Location> fix;
  // Managers that started updating or asked for permission, in that order.
  std::vector<std::weak_ptr<LocationManager>> managers;
};

DeviceState& state() {
  return *Singleton<DeviceState>::get();
}

bool authorized(LocationAuthorizationStatus s) {
  return s == LocationAuthorizationStatus::AuthorizedAlways || s == LocationAuthorizationStatus::AuthorizedWhenInUse;
}

Error locationError(int64_t code) {
  return Error{kLocationErrorDomain, code,
               "The operation couldn't be completed. (kCLErrorDomain error " + std::to_string(code) + ".)"};
}

// Clears out expired managers, then adds this one unless it is already listed, so a manager gets
// each callback once and keeps its first place.
void remember(const std::shared_ptr<LocationManager>& manager) {
  auto& list = state().managers;
  std::erase_if(list, [](const auto& w) { return w.expired(); });
  for (const auto& w : list) {
    if (w.lock() == manager) return;
  }
  list.push_back(manager);
}

// Returns strong references in a list of its own, so a delegate may start, stop or release
// managers while the caller loops.
std::vector<std::shared_ptr<LocationManager>> liveManagers() {
  std::vector<std::shared_ptr<LocationManager>> out;
  for (const auto& w : state().managers) {
    if (auto m = w.lock()) out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

// The device's list holds managers weakly and drops the expired ones as it goes, so a manager
// that ends asks nothing of it: one ending at the process's exit may outlive the device's state.
LocationManager::~LocationManager() = default;

void LocationManager::startUpdatingLocation() {
  LocationDevice::startUpdating(self<LocationManager>());
}

void LocationManager::stopUpdatingLocation() {
  // The manager stays in the device's list, so its delegate still hears about a change of
  // permission.
  updating_ = false;
}

LocationAuthorizationStatus LocationManager::authorizationStatus() {
  return state().status;
}

void LocationManager::requestWhenInUseAuthorization() {
  remember(self<LocationManager>());
  LocationDevice::requestAuthorization(LocationAuthorizationStatus::AuthorizedWhenInUse);
}

void LocationManager::requestAlwaysAuthorization() {
  remember(self<LocationManager>());
  LocationDevice::requestAuthorization(LocationAuthorizationStatus::AuthorizedAlways);
}

void LocationManager::deliver(const std::shared_ptr<Location>& fix, bool filtered) {
  if (!updating_ || !fix) return;
  // The distance is measured from the last delivered fix, so small steps add up: with a filter of
  // 10, steps of 4 metres in one direction deliver the third, at 12. Exactly 10 is held back, and
  // a negative filter lets everything through.
  if (filtered && location_ && distanceFilter_ >= 0 && !(location_->distanceFromLocation(*fix) > distanceFilter_))
    return;
  // The new fix is stored before the delegate is called, so a delegate that asks the manager sees
  // it already.
  auto previous = std::exchange(location_, fix);
  if (auto d = delegate()) {
    // The call with the new and previous fix is made only when the delegate does not handle the
    // list form.
    if (!d->didUpdateLocations(*this, {fix})) d->didUpdateToLocation(*this, fix, previous);
  }
}

void LocationManager::fail(const Error& error) {
  if (!updating_) return;
  if (auto d = delegate()) d->didFailWithError(*this, error);
}

void LocationDevice::startUpdating(const std::shared_ptr<LocationManager>& manager) {
  // Set before the tasks below are posted, since deliver and fail ignore a manager that is not
  // updating.
  manager->updating_ = true;
  remember(manager);
  const LocationAuthorizationStatus status = state().status;
  std::weak_ptr<LocationManager> weak = manager;
  if (status == LocationAuthorizationStatus::Denied || status == LocationAuthorizationStatus::Restricted) {
    RunLoop::main().post([weak] {
      if (auto m = weak.lock()) m->fail(locationError(location_error::kDenied));
    });
  } else if (authorized(status) && state().fix) {
    // Every start reports the current fix first, whatever the distance filter.
    RunLoop::main().post([weak, fix = state().fix] {
      // Permission may have changed since the post, so it is checked again; deliver itself notices
      // a stop in between.
      if (auto m = weak.lock(); m && authorized(state().status)) m->deliver(fix, false);
    });
  }
}

void LocationDevice::stopUpdating(LocationManager* manager) {
  std::erase_if(state().managers, [manager](const auto& w) {
    auto m = w.lock();
    return !m || m.get() == manager;
  });
}

void LocationDevice::requestAuthorization(LocationAuthorizationStatus granted) {
  auto& s = state();
  // Only the first request counts: once there is a status or a pending question, later ones do
  // nothing, even if they ask for more.
  if (s.status != LocationAuthorizationStatus::NotDetermined || s.asking) return;
  s.asking = true;
  ++s.requests;
  RunLoop::main().post([granted] {
    auto& s = state();
    s.asking = false;
    // A status set while the question was open stands, and the managers are not told of it here.
    if (s.status != LocationAuthorizationStatus::NotDetermined) return;
    s.status = s.answer ? granted : LocationAuthorizationStatus::Denied;
    for (const auto& m : liveManagers()) {
      // The delegate learns the new status before it gets a fix or an error that follows from it.
      if (auto d = m->delegate()) d->didChangeAuthorizationStatus(*m, s.status);
      if (authorized(s.status)) {
        // Does nothing when there is no fix yet or the manager only asked for permission.
        m->deliver(s.fix);
      } else {
        m->fail(locationError(location_error::kDenied));
      }
    }
  });
}

void LocationDevice::setFixForTests(LocationCoordinate2D coordinate, LocationAccuracy accuracy) {
  auto fix = make<Location>();
  fix->initWithCoordinate(coordinate, 0, accuracy, -1, Clock::current().date());
  // Stored even without permission, so that a later grant can deliver it.
  state().fix = fix;
  RunLoop::main().post([fix] {
    if (!authorized(state().status)) return;
    for (const auto& m : liveManagers()) m->deliver(fix);
  });
}

void LocationDevice::failForTests(int64_t code) {
  RunLoop::main().post([code] {
    for (const auto& m : liveManagers()) m->fail(locationError(code));
  });
}

void LocationDevice::setAuthorizationStatusForTests(LocationAuthorizationStatus status) {
  // Changes the status silently; no delegate is called.
  state().status = status;
}

void LocationDevice::setAuthorizationAnswerForTests(bool grants) {
  state().answer = grants;
}

int LocationDevice::authorizationRequestsForTests() {
  return state().requests;
}

void LocationDevice::configureFromSettings(std::optional<LocationCoordinate2D> position) {
  const nlohmann::json where = Settings::shared().value("location");
  // The types are checked before any value is read, so a missing or wrongly typed entry counts as
  // no fix.
  const bool hasFix = where.is_object() && where.value("latitude", nlohmann::json()).is_number() &&
                      where.value("longitude", nlohmann::json()).is_number();
  if (!position && !hasFix) {
    state().status = LocationAuthorizationStatus::Denied;
    return;
  }
  // A position passed in wins over the one in the settings, which is read only if hasFix was true.
  const LocationCoordinate2D coordinate =
      position ? *position : LocationCoordinate2D{where["latitude"].get<double>(), where["longitude"].get<double>()};
  if (!LocationCoordinate2DIsValid(coordinate)) {
    state().status = LocationAuthorizationStatus::Denied;
    return;
  }
  // The accuracy comes from the settings even when the position was passed in; 65 stands in for a
  // missing value or one that is not a number.
  const auto accuracy = where.is_object() ? where.value("accuracy", nlohmann::json(65.0)) : nlohmann::json(65.0);
  // The status itself is not changed here: managers still have to ask, and the answer will be yes.
  state().answer = true;
  setFixForTests(coordinate, accuracy.is_number() ? accuracy.get<double>() : 65.0);
}

void LocationDevice::resetForTests() {
  Singleton<DeviceState>::reset();
}

}  // namespace kit
