/*
 * Drives the shared location model from a simulated device and a scripted geocoder, and checks
 * what it stores and what it tells its screen. A fix set on the device reaches the model through
 * the main run loop, the model asks the geocoder for names, and the answer ends in calls on the
 * screen that started locating. The tests go through that one shared model, so the answer is
 * scripted before the fix is set, and the loop is run until it is idle before anything is read.
 * Successive fixes lie farther apart than the model's distance filter, or they would not count as
 * new ones. The last test covers distances, from the fixed point and from a fix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "amap/AMapSearchAPI.h"
#include "amap/MAMapView.h"
#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "service/location/VZLocationModel.h"

namespace {

using kit::LocationDevice;
using Kind = AMapSearchAPI::Kind;

// A screen that locates: writes down what it is told.
struct Screen : locationDelegate {
  // Kept in order of arrival, so a comparison checks the sequence and the number of calls as well
  // as their content.
  std::vector<std::string> told;
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& l) override {
    // std::to_string writes six decimals, so latitude 39.9042 is expected as "39.904200".
    told.push_back(l ? "success " + std::to_string(l->coordinate().latitude) : "success none");
  }
  void didMALocationFailWithError(const std::optional<kit::Error>& e) override {
    told.push_back(e ? "fail " + e->domain + " " + std::to_string(e->code) : "fail none");
  }
  void didLocationSuccessWithUserProvince(const std::optional<std::string>& p,
                                          const std::optional<std::string>& c) override {
    // An absent name is written "(null)" and an empty one as nothing, which keeps the two apart in
    // the expected texts.
    told.push_back("names " + p.value_or("(null)") + "/" + c.value_or("(null)"));
  }
};

std::shared_ptr<const AMapSearchResponse> names(std::string province, std::string city, std::string district) {
  auto r = std::make_shared<AMapReGeocodeSearchResponse>();
  r->regeocode = std::make_shared<AMapReGeocode>(
      AMapReGeocode{"某路1号", {std::move(province), std::move(city), std::move(district)}});
  return r;
}

struct LocationModelFixture : ::testing::Test {
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  // The key and the permission are set before a test first calls model(), because creating the
  // model already uses them.
  void SetUp() override {
    kit::Settings::shared().setForTests("amap_api_key", "0123456789abcdef0123456789abcdef");
    LocationDevice::setAuthorizationStatusForTests(kit::LocationAuthorizationStatus::AuthorizedWhenInUse);
  }
  static std::shared_ptr<VZLocationModel> model() { return VZLocationModel::shareIntance(); }
  static void settle() {
    // One pass is not enough: handling a fix can queue the geocoding answer, which runs in a later
    // pass. The loop ends when a pass finds nothing to run.
    while (kit::RunLoop::main().runPending() > 0) {
    }
  }
  // A fix at the point whose geocoding answers `answer`.
  static void fixAt(kit::LocationCoordinate2D where, AMapSearchAnswer answer) {
    // The script must be in place before the fix, since a search with nothing scripted is held and
    // the names would not arrive.
    AMapSearchAPI::scriptForTests(Kind::ReGeocode, std::move(answer));
    LocationDevice::setFixForTests(where);
    settle();
  }
  static std::vector<std::optional<std::string>> place() {
    // Absent and empty names stay distinct here: nullopt after a failure, "" for a blank answer.
    return {model()->province(), model()->city(), model()->district()};
  }
};

TEST_F(LocationModelFixture, CreationSetsKeysAccuracyFilterAndAsksPermissionFromSystemEight) {
  struct Row {
    const char* version;
    int requests;
  };
  // 8.0 is the lowest version listed that asks for permission; 7.1 creates the model without
  // asking.
  for (const Row row : {Row{"8.0", 1}, Row{"9.3", 1}, Row{"7.1", 0}}) {
    // The model is created on first use, so it has to be dropped for creation to happen again
    // under the next version. The request count and the call log are cleared with it, or the
    // counts would add up across rows.
    kit::Singleton<VZLocationModel>::reset();
    LocationDevice::resetForTests();
    SDKCallLog::shared().clear();
    kit::Device::current().setSystemVersionForTests(row.version);
    auto m = model();
    EXPECT_EQ(SDKCallLog::shared().names(),
              (std::vector<std::string>{"MAMapServices.setApiKey", "AMapSearchServices.setApiKey"}));
    EXPECT_EQ(m->locationManager()->desiredAccuracy(), kit::kLocationAccuracyBest);
    EXPECT_EQ(m->locationManager()->distanceFilter(), 1000);
    EXPECT_FALSE(m->locationManager()->isUpdatingForTests()) << "creation does not start updates";
    EXPECT_EQ(LocationDevice::authorizationRequestsForTests(), row.requests) << row.version;
  }
}

TEST_F(LocationModelFixture, ANamedFixReportsTheFixThenTheNamesAndAsksWithRadius100) {
  model()->startMALocation(screen);
  // The city is empty in this answer and takes the province. The endings 市 and 区 are dropped, so
  // "北京市" gives "北京" for both and "朝阳区" gives "朝阳".
  fixAt({39.9042, 116.4074}, AMapSearchAnswer::result(names("北京市", "", "朝阳区")));
  EXPECT_EQ(screen->told, (std::vector<std::string>{"success 39.904200", "names 北京/北京"}));
  EXPECT_EQ(place(), (std::vector<std::optional<std::string>>{"北京", "北京", "朝阳"}));
  auto calls = SDKCallLog::shared().callsOf("AMapSearchAPI");
  ASSERT_EQ(calls.size(), 1u);
  // The search takes latitude first and writes both numbers with six decimals.
  EXPECT_EQ(calls[0].arguments[0], "location=39.904200,116.407400");
  EXPECT_EQ(calls[0].arguments[1], "radius=100");
  EXPECT_EQ(model()->userLocation()->coordinate(), (VZCoordinate{39.9042, 116.4074}));
}

TEST_F(LocationModelFixture, BlankNamesStayBlankAndABlankCityTakesTheProvince) {
  // Blanks and the texts "(null)" and "<null>" are stored as empty names, not as absent ones. A
  // blank district or province has no substitute. A blank city takes the province, which in the
  // last two rows is blank as well, so it stays empty.
  struct Row {
    const char *province, *city, *district;
    std::vector<std::optional<std::string>> expected;
  } rows[] = {
      {"广东省", "深圳市", "", {"广东", "深圳", ""}},
      {"", "深圳市", "南山区", {"", "深圳", "南山"}},
      {"", "", "朝阳区", {"", "", "朝阳"}},
      {"  ", "(null)", "<null>", {"", "", ""}},
  };
  model()->startMALocation(screen);
  double lat = 30;
  for (const Row& row : rows) {
    // One degree of latitude is about 111 km, far beyond the 1000 m filter.
    lat += 1;  // each fix farther than the filter from the last
    fixAt({lat, 114.0}, AMapSearchAnswer::result(names(row.province, row.city, row.district)));
    EXPECT_EQ(place(), row.expected) << row.province << "|" << row.city << "|" << row.district;
  }
}

TEST_F(LocationModelFixture, AFailureAfterASuccessClearsAllFour) {
  struct Row {
    const char* name;
    // A function, because the failures start in different places: the device itself, the
    // geocoder's error, or a geocoder answer that holds no address. The last one carries no error,
    // hence "fail none".
    std::function<void()> fail;
    std::string told;
  } rows[] = {
      {"manager error", [] { LocationDevice::failForTests(kit::location_error::kNetwork); }, "fail kCLErrorDomain 2"},
      {"search error",
       [] {
         // The failing answer is scripted first; the fix after it is what starts the search.
         AMapSearchAPI::scriptForTests(Kind::ReGeocode, AMapSearchAnswer::failure({kAMapSearchErrorDomain, 1806}));
         LocationDevice::setFixForTests({20, 110});
       },
       "fail AMapSearchErrorDomain 1806"},
      {"no result",
       [] {
         AMapSearchAPI::scriptForTests(Kind::ReGeocode,
                                       AMapSearchAnswer::result(std::make_shared<AMapReGeocodeSearchResponse>()));
         LocationDevice::setFixForTests({20, 110});
       },
       "fail none"},
  };
  model()->startMALocation(screen);
  double lat = 39.9;
  for (const Row& row : rows) {
    // A tenth of a degree of latitude is about 11 km.
    lat += 0.1;  // farther than the filter from the fix before
    fixAt({lat, 116.4}, AMapSearchAnswer::result(names("北京市", "北京市", "朝阳区")));
    // Proves that names were there, so their absence below is the work of the failure.
    ASSERT_TRUE(model()->city()) << row.name;
    screen->told.clear();
    row.fail();
    settle();
    // In the two search rows a fix did arrive, yet the list holds the failure alone. The screen
    // hears "success" only once the geocoding has answered, not when the fix comes in.
    EXPECT_EQ(screen->told, std::vector<std::string>{row.told}) << row.name;
    // The location goes along with the three names, even though the device had just delivered a
    // new fix in the search rows.
    EXPECT_EQ(model()->userLocation(), nullptr) << row.name;
    EXPECT_EQ(place(), (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, std::nullopt})) << row.name;
  }
}

TEST_F(LocationModelFixture, OnlyTheScreenThatStartedLastIsToldAndAReleasedOneNothing) {
  auto first = std::make_shared<Screen>(), second = std::make_shared<Screen>();
  model()->startMALocation(first);
  // Starting again replaces the screen to be told; the first one is not kept beside it.
  model()->startMALocation(second);
  fixAt({39.9, 116.4}, AMapSearchAnswer::result(names("北京市", "北京市", "朝阳区")));
  EXPECT_TRUE(first->told.empty());
  EXPECT_EQ(second->told.size(), 2u);
  // Drops the test's hold on the screen, so the next fix has to be handled with no screen to tell.
  second.reset();
  fixAt({31.2, 121.5}, AMapSearchAnswer::result(names("上海市", "上海市", "黄浦区")));
  EXPECT_TRUE(first->told.empty());
  EXPECT_EQ(model()->city(), "上海") << "the model still locates";
}

TEST_F(LocationModelFixture, AGeocodingThatNeverAnswersKeepsTheNewFixAndTheOldNames) {
  model()->startMALocation(screen);
  fixAt({39.9, 116.4}, AMapSearchAnswer::result(names("北京市", "北京市", "朝阳区")));
  LocationDevice::setFixForTests({31.2, 121.5});  // nothing scripted: held
  settle();
  ASSERT_EQ(AMapSearchAPI::heldForTests().size(), 1u);
  // The position changes as soon as the fix comes in, while the names wait for the answer. Until
  // then position and names can belong to different places, here Shanghai's point with Beijing's
  // names.
  EXPECT_EQ(model()->userLocation()->coordinate(), (VZCoordinate{31.2, 121.5}));
  EXPECT_EQ(place(), (std::vector<std::optional<std::string>>{"北京", "北京", "朝阳"}));
}

TEST_F(LocationModelFixture, AnAttachedMapsUserLocationIsTakenAsAFixAndTurnedOff) {
  auto map = kit::make<MAMapView>();
  map->initWithFrame({0, 0, 320, 480});
  // The model is both the map's delegate, which brings it the map's fixes, and the holder of the
  // map, which lets it turn the user location off.
  map->setDelegate(model());
  model()->setMapView(map);
  model()->startMALocation(screen);
  map->setShowsUserLocation(true);
  fixAt({39.9042, 116.4074}, AMapSearchAnswer::result(names("北京市", "北京市", "朝阳区")));
  EXPECT_FALSE(map->showsUserLocation());
  // The model's own manager got the same fix: one geocoding per source.
  EXPECT_EQ(SDKCallLog::shared().callsOf("AMapSearchAPI").size(), 2u);
  EXPECT_EQ(model()->city(), "北京");
  screen->told.clear();
  map->setShowsUserLocation(true);
  // Called directly, without an error. The map's user location is still turned off, but the screen
  // hears nothing.
  model()->didFailToLocateUserWithError(*map, std::nullopt);
  EXPECT_FALSE(map->showsUserLocation());
  EXPECT_TRUE(screen->told.empty()) << "no error: nothing reported";
  model()->didFailToLocateUserWithError(*map, kit::Error{kit::kLocationErrorDomain, 0});
  EXPECT_EQ(screen->told, std::vector<std::string>{"fail kCLErrorDomain 0"});
  // A failure reported by the map clears the names just as one from the model's own manager does.
  EXPECT_FALSE(model()->city());
}

TEST_F(LocationModelFixture, DistancesAsATable) {
  using nlohmann::json;
  // Has to run before any fix, since the model measures from the fixed point only as long as it
  // has none.
  const double fromFixedPoint = model()->getUserLocationDistanceWithLa(json(39.9042), json(116.4074));
  EXPECT_EQ(fromFixedPoint, 0) << "no fix: measured from the fixed point";
  const double beijingToShanghai = model()->getUserLocationDistanceWithLa(json(31.2304), json(121.4737));
  EXPECT_NEAR(beijingToShanghai, 1067000, 5000);
  // A distance of 1000 is the answer for coordinates that cannot be used: text, a missing value, a
  // latitude beyond 90 degrees or an infinite number. Values above 1,000,000 are taken as
  // millionths, so 31230400 reads as 31.2304. Each number is scaled by itself: 1000001 becomes
  // 1.000001 while the longitude 116.4074 beside it stays in degrees.
  struct Row {
    const char* name;
    json latitude, longitude;
    double expected;
  } rows[] = {
      {"latitude as text", json("31.2304"), json(121.4737), 1000},
      {"longitude missing", json(31.2304), json(), 1000},
      {"millionths", json(31230400), json(121473700), beijingToShanghai},
      {"exactly 1,000,000 is degrees: off the earth", json(1000000), json(116.4074), 1000},
      {"just above 1,000,000 is millionths", json(1000001), json(116.4074),
       kit::geodesicDistance({39.9042, 116.4074}, {1.000001, 116.4074})},
      {"swapped pair", json(116.4074), json(39.9042), 1000},
      {"not finite", json(std::numeric_limits<double>::infinity()), json(116.4), 1000},
  };
  for (const Row& row : rows) {
    const double d = model()->getUserLocationDistanceWithLa(row.latitude, row.longitude);
    // A small tolerance, as dividing millionths need not give exactly the same double as the
    // written degrees.
    EXPECT_NEAR(d, row.expected, 1e-6) << row.name;
  }
  model()->startMALocation(screen);
  // From here on the fix replaces the fixed point as the origin, so the distance to the same
  // coordinates is 0.
  fixAt({31.2304, 121.4737}, AMapSearchAnswer::result(names("上海市", "上海市", "黄浦区")));
  EXPECT_EQ(model()->getUserLocationDistanceWithLa(json(31.2304), json(121.4737)), 0) << "from the fix";
}

}  // namespace
