#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "amap/AMapSearchAPI.h"
#include "kit/core/RunLoop.h"
#include "kit/location/LocationManager.h"
#include "kit/stores/Settings.h"
#include "support/LoopbackScreen.h"

namespace loctest {

// A reverse-geocoding answer with the names and the address.
inline std::shared_ptr<const AMapSearchResponse> places(std::string province, std::string city, std::string district,
                                                        std::string address = "某路1号") {
  auto r = std::make_shared<AMapReGeocodeSearchResponse>();
  r->regeocode = std::make_shared<AMapReGeocode>(
      AMapReGeocode{std::move(address), {std::move(province), std::move(city), std::move(district)}});
  return r;
}

inline std::string ok(const nlohmann::json& content) {
  return nlohmann::json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A location screen in a key window against the loopback service, with the map key set and
// locating allowed.
class LocationScreenTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Settings::shared().setForTests("amap_api_key", "0123456789abcdef0123456789abcdef");
    kit::LocationDevice::setAuthorizationStatusForTests(kit::LocationAuthorizationStatus::AuthorizedWhenInUse);
  }
  static void settle() {
    while (kit::RunLoop::main().runPending() > 0) {
    }
  }
  // A fix whose reverse geocoding answers `answer`.
  static void fixAt(kit::LocationCoordinate2D where, AMapSearchAnswer answer) {
    AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, std::move(answer));
    kit::LocationDevice::setFixForTests(where);
    settle();
  }
};

}  // namespace loctest
