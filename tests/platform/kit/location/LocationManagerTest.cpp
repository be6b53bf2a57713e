/*
 * Drives location managers against a simulated device: a test sets the authorization state and
 * posts fixes or errors through LocationDevice, turns the main run loop, then reads what a
 * recording delegate received. Reports arrive on a turn and not inside the call that caused them,
 * so each check of a delivery comes after one. The device state is static, hence shared by the
 * managers in a test and kept between loop rounds until it is reset or set again. The last two
 * tests use no device: one checks distances between coordinates, the other the record left by
 * opening the maps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "kit/core/RunLoop.h"
#include "kit/location/LocationManager.h"
#include "kit/location/MapItem.h"
#include "kit/stores/Settings.h"

namespace {

using kit::LocationAuthorizationStatus;
using kit::LocationDevice;
using kit::LocationManager;
using kit::make;

// Records what a manager reports; answers the newer fix report only when `newer` is set.
struct Listener : kit::LocationManagerDelegate {
  // Returning false from didUpdateLocations makes the manager fall back to didUpdateToLocation, so
  // by default a fix lands in both fixes and previous.
  bool newer = false;
  std::vector<kit::LocationCoordinate2D> fixes;
  // Runs parallel to fixes on the older path, with nullopt where no fix came before; the newer
  // path leaves it empty.
  std::vector<std::optional<kit::LocationCoordinate2D>> previous;
  std::vector<kit::Error> errors;
  std::vector<LocationAuthorizationStatus> statuses;
  bool didUpdateLocations(LocationManager&, const std::vector<std::shared_ptr<kit::Location>>& l) override {
    if (!newer) return false;
    // Only the last location of a batch is recorded. The batch must not be empty, since back() on
    // an empty vector is undefined.
    fixes.push_back(l.back()->coordinate());
    return true;
  }
  void didUpdateToLocation(LocationManager&, const std::shared_ptr<kit::Location>& n,
                           const std::shared_ptr<kit::Location>& o) override {
    fixes.push_back(n->coordinate());
    previous.push_back(o ? std::optional(o->coordinate()) : std::nullopt);
  }
  void didFailWithError(LocationManager&, const kit::Error& e) override { errors.push_back(e); }
  void didChangeAuthorizationStatus(LocationManager&, LocationAuthorizationStatus s) override { statuses.push_back(s); }
};

struct LocationFixture : ::testing::Test {
  std::shared_ptr<LocationManager> manager = make<LocationManager>();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  void SetUp() override { manager->setDelegate(listener); }
  // Runs what is queued on the main loop, which is where authorization answers, fixes and errors
  // reach the delegate.
  static void turn() { kit::RunLoop::main().runPending(); }
};

// Beijing, and points due north of it about the given distance away (a degree of latitude is
// some 111 km there).
constexpr kit::LocationCoordinate2D kStart{39.9042, 116.4074};
kit::LocationCoordinate2D north(double metres) {
  // north(1200) adds 1200 / 111000, about 0.0108 degrees. The rough factor is enough because the
  // filter tests use 500 and 1200 against a limit of 1000, far from the edge.
  return {kStart.latitude + metres / 111000.0, kStart.longitude};
}

// The two requests made before the turn share one question, and the third, made after the answer,
// asks nothing, so three calls leave a request count of 1.
TEST_F(LocationFixture, AuthorizationIsAskedOnceWhileUndecidedAndAnsweredOnTheNextTurn) {
  struct Row {
    bool grants;
    LocationAuthorizationStatus expected;
  };
  for (const Row row :
       {Row{true, LocationAuthorizationStatus::AuthorizedWhenInUse}, Row{false, LocationAuthorizationStatus::Denied}}) {
    // The status and the request count outlive a round; without the reset the second row would
    // start already decided and no question would be asked.
    LocationDevice::resetForTests();
    listener->statuses.clear();
    // Stores the reply in advance; it takes effect only once a request has been made and the loop
    // has turned.
    LocationDevice::setAuthorizationAnswerForTests(row.grants);
    manager->requestWhenInUseAuthorization();
    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::NotDetermined)
        << "not inside the call";
    turn();
    EXPECT_EQ(LocationManager::authorizationStatus(), row.expected) << row.grants;
    EXPECT_EQ(listener->statuses, std::vector{row.expected}) << row.grants;
    manager->requestWhenInUseAuthorization();
    turn();
    EXPECT_EQ(LocationDevice::authorizationRequestsForTests(), 1) << "decided: never asked again; " << row.grants;
  }
}

// A fix that arrives before the user has decided is held, not lost: the turn that brings the
// permission also delivers it, without a second setFixForTests.
TEST_F(LocationFixture, FixesWaitForTheAnswerWhileUndecided) {
  manager->startUpdatingLocation();
  LocationDevice::setFixForTests(kStart);
  turn();
  EXPECT_TRUE(listener->fixes.empty());
  manager->requestWhenInUseAuthorization();
  turn();
  ASSERT_EQ(listener->fixes.size(), 1u);
  EXPECT_EQ(listener->fixes[0], kStart);
  EXPECT_EQ(manager->location()->coordinate(), kStart);
}

TEST_F(LocationFixture, StartingWhileDeniedOrRestrictedFailsWithCodeOne) {
  for (auto status : {LocationAuthorizationStatus::Denied, LocationAuthorizationStatus::Restricted}) {
    // The listener is shared by both rounds, so the error of the first must go for the count of 1
    // to hold in the second.
    listener->errors.clear();
    LocationDevice::setAuthorizationStatusForTests(status);
    // A fix is on offer, so the empty list below shows that the refusal held it back and not that
    // there was nothing to send.
    LocationDevice::setFixForTests(kStart);
    manager->startUpdatingLocation();
    EXPECT_TRUE(listener->errors.empty()) << "never inside the call";
    turn();
    ASSERT_EQ(listener->errors.size(), 1u) << static_cast<int>(status);
    EXPECT_EQ(listener->errors[0], (kit::Error{kit::kLocationErrorDomain, kit::location_error::kDenied}));
    EXPECT_TRUE(listener->fixes.empty());
  }
}

// The filter measures from the last delivered fix. 0 m passes as the first, 500 m is within 1000
// and is dropped, and 1200 m passes because it is compared with 0 m; compared with the dropped 500
// m it would be only 700 m away and fail.
TEST_F(LocationFixture, DistanceFilterPassesOnlyFixesFartherThanItFromTheLastDelivered) {
  LocationDevice::setAuthorizationStatusForTests(LocationAuthorizationStatus::AuthorizedWhenInUse);
  manager->setDistanceFilter(1000);
  manager->startUpdatingLocation();
  for (double metres : {0.0, 500.0, 1200.0}) {
    LocationDevice::setFixForTests(north(metres));
    turn();
  }
  ASSERT_EQ(listener->fixes.size(), 2u) << "the first and the one 1200 m away";
  EXPECT_EQ(listener->fixes[0], north(0));
  EXPECT_EQ(listener->fixes[1], north(1200));
  // The older report carries the fix delivered before, not the one filtered out.
  EXPECT_EQ(listener->previous[0], std::nullopt);
  EXPECT_EQ(listener->previous[1], north(0));
}

// A start owes its caller one report even when nothing moved: the second start is 0 m from the
// last delivery, yet it brings a second fix. That exemption is used up by the report, so the later
// 500 m move meets the 1000 m filter again.
TEST_F(LocationFixture, EachStartReportsTheCurrentFixWhateverTheFilter) {
  LocationDevice::setAuthorizationStatusForTests(LocationAuthorizationStatus::AuthorizedWhenInUse);
  manager->setDistanceFilter(1000);
  LocationDevice::setFixForTests(kStart);
  turn();
  manager->startUpdatingLocation();
  turn();
  manager->startUpdatingLocation();  // a second screen asks while the first still listens
  turn();
  ASSERT_EQ(listener->fixes.size(), 2u) << "the same place, reported to the new start";
  EXPECT_EQ(listener->fixes[1], kStart);
  LocationDevice::setFixForTests(north(500));
  turn();
  EXPECT_EQ(listener->fixes.size(), 2u) << "a move within the filter is still filtered";
}

TEST_F(LocationFixture, TheNewerReportIsUsedWhenTheDelegateAnswersIt) {
  LocationDevice::setAuthorizationStatusForTests(LocationAuthorizationStatus::AuthorizedAlways);
  listener->newer = true;
  manager->startUpdatingLocation();
  // The second argument is the horizontal accuracy, read back below from the manager's own
  // location.
  LocationDevice::setFixForTests(kStart, 10);
  turn();
  EXPECT_EQ(listener->fixes.size(), 1u);
  EXPECT_TRUE(listener->previous.empty()) << "the older report is not also made";
  EXPECT_EQ(manager->location()->horizontalAccuracy(), 10);
}

// One device failure fans out to the managers that are updating. The idle manager has a delegate
// but was never started, which shows that starting, not having a delegate, is what subscribes it.
TEST_F(LocationFixture, AnErrorReachesEveryUpdatingManagerAndNoOther) {
  LocationDevice::setAuthorizationStatusForTests(LocationAuthorizationStatus::AuthorizedWhenInUse);
  auto second = make<LocationManager>();
  auto secondListener = std::make_shared<Listener>();
  second->setDelegate(secondListener);
  auto idle = make<LocationManager>();
  auto idleListener = std::make_shared<Listener>();
  idle->setDelegate(idleListener);
  manager->startUpdatingLocation();
  second->startUpdatingLocation();
  LocationDevice::failForTests(kit::location_error::kNetwork);
  turn();
  for (auto* l : {listener.get(), secondListener.get()}) {
    ASSERT_EQ(l->errors.size(), 1u);
    // The code and domain are spelled out as literals so that a changed constant fails here
    // instead of changing both sides of the comparison.
    EXPECT_EQ(l->errors[0].code, 2);
    EXPECT_EQ(l->errors[0].domain, "kCLErrorDomain");
  }
  EXPECT_TRUE(idleListener->errors.empty());
  // Stopping ends the subscription but leaves the delegate set, so the second failure raises the
  // first listener to 2 and leaves this one at 1.
  second->stopUpdatingLocation();
  LocationDevice::failForTests(kit::location_error::kLocationUnknown);
  turn();
  EXPECT_EQ(listener->errors.size(), 2u);
  EXPECT_EQ(secondListener->errors.size(), 1u) << "stopped";
}

TEST_F(LocationFixture, TheDesktopHostTakesTheFixFromTheSettingsOrDeniesLocation) {
  kit::Settings::shared().setForTests("location", {{"latitude", 31.2304}, {"longitude", 121.4737}, {"accuracy", 20}});
  LocationDevice::configureFromSettings();
  manager->requestWhenInUseAuthorization();
  manager->startUpdatingLocation();
  turn();
  ASSERT_EQ(listener->fixes.size(), 1u);
  EXPECT_EQ(listener->fixes[0], (kit::LocationCoordinate2D{31.2304, 121.4737}));
  EXPECT_EQ(manager->location()->horizontalAccuracy(), 20);

  // Three settings that give no usable fix: none at all, a latitude that is text instead of a
  // number, and a latitude of 131.2, beyond 90 degrees. Denial stands as soon as the settings are
  // read, with no request and no turn.
  for (const nlohmann::json& setting : {nlohmann::json(), nlohmann::json{{"latitude", "31"}, {"longitude", 121}},
                                        nlohmann::json{{"latitude", 131.2}, {"longitude", 121}}}) {
    LocationDevice::resetForTests();
    kit::Settings::shared().setForTests("location", setting);
    LocationDevice::configureFromSettings();
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::Denied) << setting.dump();
  }
}

// A position passed to configureFromSettings replaces the coordinates in the settings: 31.2,
// 121.45 is reported although the settings say 30.25, 120.16.
TEST_F(LocationFixture, TheWindowsPositionWinsOverTheSettings) {
  kit::Settings::shared().setForTests("location", {{"latitude", 30.25}, {"longitude", 120.16}, {"accuracy", 20}});
  LocationDevice::configureFromSettings(kit::LocationCoordinate2D{31.2, 121.45});
  manager->requestWhenInUseAuthorization();
  manager->startUpdatingLocation();
  turn();
  ASSERT_EQ(listener->fixes.size(), 1u);
  EXPECT_EQ(listener->fixes[0], (kit::LocationCoordinate2D{31.2, 121.45}));

  // Names only in the settings: the position alone makes the fix.
  LocationDevice::resetForTests();
  kit::Settings::shared().setForTests("location", {{"city", "上海市"}});
  LocationDevice::configureFromSettings(kit::LocationCoordinate2D{31.2, 121.45});
  EXPECT_NE(LocationManager::authorizationStatus(), LocationAuthorizationStatus::Denied);
  LocationDevice::resetForTests();
  // Latitude 95 lies beyond the pole. The settings were last given only a city, so they hold no
  // coordinates to use in its place.
  LocationDevice::configureFromSettings(kit::LocationCoordinate2D{95, 121.45});
  EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::Denied) << "off the earth";
}

TEST(LocationDistance, IsTheWgs84Geodesic) {
  auto at = [](double lat, double lon) {
    auto l = make<kit::Location>();
    l->initWithLatitude(lat, lon);
    return l;
  };
  auto beijing = at(39.9042, 116.4074), shanghai = at(31.2304, 121.4737);
  EXPECT_EQ(beijing->distanceFromLocation(*at(39.9042, 116.4074)), 0);
  EXPECT_DOUBLE_EQ(beijing->distanceFromLocation(*shanghai), shanghai->distanceFromLocation(*beijing));
  // The geodesic library's published example: JFK to LHR.
  EXPECT_NEAR(at(40.6, -73.8)->distanceFromLocation(*at(51.6, -0.5)), 5551759.400319, 1e-6);
  // Beijing with latitude and longitude swapped: 116.4 is no latitude, and the result is NaN
  // instead of a plausible distance. NaN compares unequal even to itself, hence isnan.
  EXPECT_TRUE(std::isnan(beijing->distanceFromLocation(*at(116.4, 39.9)))) << "latitude out of range";
}

// One call makes one record, holding the items in the order given and the options as a map from
// string to string.
TEST(MapItems, OpeningIsRecordedInOrderWithTheLaunchOptions) {
  auto placemark = make<kit::Placemark>();
  placemark->initWithCoordinate({39.91, 116.42}, {});
  auto shop = make<kit::MapItem>();
  shop->initWithPlacemark(placemark);
  shop->setName("美甲小铺");
  auto here = kit::MapItem::mapItemForCurrentLocation();
  EXPECT_TRUE(kit::MapItem::openMapsWithItems(
      {here, shop}, {{kit::kLaunchOptionsDirectionsModeKey, kit::kLaunchOptionsDirectionsModeDriving},
                     {kit::kLaunchOptionsShowsTrafficKey, "YES"}}));
  auto opened = kit::MapItem::openedForTests();
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(opened[0].items.size(), 2u);
  EXPECT_TRUE(opened[0].items[0]->isCurrentLocation());
  EXPECT_FALSE(opened[0].items[1]->isCurrentLocation());
  EXPECT_EQ(opened[0].items[1]->name(), "美甲小铺");
  EXPECT_EQ(opened[0].items[1]->placemark()->coordinate(), (kit::LocationCoordinate2D{39.91, 116.42}));
  // The option names are written out to pin the text behind the constants used in the call above.
  EXPECT_EQ(opened[0].launchOptions.at("MKLaunchOptionsDirectionsModeKey"), "MKLaunchOptionsDirectionsModeDriving");
  EXPECT_EQ(opened[0].launchOptions.at("MKLaunchOptionsShowsTrafficKey"), "YES");
}

}  // namespace
