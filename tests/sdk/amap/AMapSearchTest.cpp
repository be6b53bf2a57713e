#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "amap/AMapSearchAPI.h"
#include "amap/AMapServices.h"
#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Settings.h"

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";

// Writes down every answer it hears, in arrival order.
struct Heard : AMapSearchDelegate {
  std::vector<std::string> events;
  void onReGeocodeSearchDone(const AMapReGeocodeSearchRequest& q, const AMapReGeocodeSearchResponse& r) override {
    events.push_back("regeo " + std::to_string(q.radius) + " " +
                     (r.regeocode ? r.regeocode->addressComponent.city + "/" + r.regeocode->formattedAddress : "none"));
  }
  void onGeocodeSearchDone(const AMapGeocodeSearchRequest& q, const AMapGeocodeSearchResponse& r) override {
    events.push_back("geo " + q.address + " " + std::to_string(r.geocodes.size()));
  }
  void onPOISearchDone(const AMapPOIAroundSearchRequest&, const AMapPOISearchResponse& r) override {
    events.push_back("poi " + (r.pois.empty() ? std::string("-")
                                              : r.pois[0].name + "/" + r.pois[0].address + " " +
                                                    std::to_string(static_cast<int>(r.pois[0].location.latitude))));
  }
  void onInputTipsSearchDone(const AMapInputTipsSearchRequest& q, const AMapInputTipsSearchResponse& r) override {
    events.push_back("tips " + q.keywords + " " + std::to_string(r.tips.size()) +
                     (r.tips.empty() || r.tips[0].location ? "" : " unplaced"));
  }
  void AMapSearchRequest(const AMapSearchObject&, const kit::Error& e) override {
    events.push_back("error " + e.domain + " " + std::to_string(e.code));
  }
};

struct SearchFixture : ::testing::Test {
  std::shared_ptr<AMapSearchAPI> search = kit::make<AMapSearchAPI>();
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
  void SetUp() override {
    AMapSearchServices::sharedServices()->setApiKey(kKey);
    search->setDelegate(heard);
  }
  static std::shared_ptr<AMapReGeocodeSearchRequest> regeo(double lat, double lon) {
    auto q = std::make_shared<AMapReGeocodeSearchRequest>();
    q->location = AMapGeoPoint::locationWithLatitude(lat, lon);
    q->radius = 100;
    return q;
  }
  static std::shared_ptr<AMapReGeocodeSearchResponse> place(std::string city, std::string address) {
    auto r = std::make_shared<AMapReGeocodeSearchResponse>();
    r->regeocode = std::make_shared<AMapReGeocode>(AMapReGeocode{std::move(address), {"北京市", std::move(city), ""}});
    return r;
  }
  static void turn() { kit::RunLoop::main().runPending(); }
};

TEST_F(SearchFixture, RequestsAreRecordedWithTheirFields) {
  search->AMapReGoecodeSearch(regeo(39.9042, 116.4074));
  auto geo = std::make_shared<AMapGeocodeSearchRequest>();
  geo->address = "北京市朝阳区建国路1号";
  search->AMapGeocodeSearch(geo);
  auto poi = std::make_shared<AMapPOIAroundSearchRequest>();
  poi->location = {31.2304, 121.4737};
  poi->types = "商务住宅";
  poi->sortrule = 1;
  poi->requireExtension = true;
  search->AMapPOIAroundSearch(poi);
  auto tips = std::make_shared<AMapInputTipsSearchRequest>();
  tips->keywords = "美甲";
  tips->city = "上海";
  search->AMapInputTipsSearch(tips);

  auto calls = SDKCallLog::shared().callsOf("AMapSearchAPI");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].operation, "AMapReGoecodeSearch");
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"location=39.904200,116.407400", "radius=100", "requireExtension=NO"}));
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"address=北京市朝阳区建国路1号", "city="}));
  EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"location=31.230400,121.473700", "types=商务住宅",
                                                          "radius=3000", "sortrule=1", "requireExtension=YES"}));
  EXPECT_EQ(calls[3].arguments, (std::vector<std::string>{"keywords=美甲", "city=上海"}));
  EXPECT_EQ(AMapSearchAPI::sentForTests().size(), 4u);
}

TEST_F(SearchFixture, ScriptedAnswersArriveInTurnOnTheMainLoop) {
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(place("", "建国路1号")));
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode,
                                AMapSearchAnswer::failure({kAMapSearchErrorDomain, 1806}));
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode,
                                AMapSearchAnswer::result(std::make_shared<AMapReGeocodeSearchResponse>()));
  auto tips = std::make_shared<AMapInputTipsSearchResponse>();
  tips->tips = {AMapTip{"美甲街", "朝阳区", std::nullopt}};
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::InputTips, AMapSearchAnswer::result(tips));
  for (int i = 0; i < 3; ++i) search->AMapReGoecodeSearch(regeo(39.9, 116.4));
  auto tipsRequest = std::make_shared<AMapInputTipsSearchRequest>();
  tipsRequest->keywords = "美甲";
  search->AMapInputTipsSearch(tipsRequest);
  EXPECT_TRUE(heard->events.empty()) << "never inside the call";
  turn();
  EXPECT_EQ(heard->events, (std::vector<std::string>{"regeo 100 /建国路1号", "error AMapSearchErrorDomain 1806",
                                                     "regeo 100 none", "tips 美甲 1 unplaced"}));
}

TEST_F(SearchFixture, HeldRequestsAnsweredOutOfOrderArriveInThatOrder) {
  auto first = regeo(39.90, 116.40), second = regeo(39.91, 116.41);
  search->AMapReGoecodeSearch(first);
  search->AMapReGoecodeSearch(second);
  turn();
  ASSERT_EQ(AMapSearchAPI::heldForTests().size(), 2u);
  EXPECT_TRUE(heard->events.empty());
  AMapSearchAPI::answerHeldForTests(second, AMapSearchAnswer::result(place("上海", "second")));
  AMapSearchAPI::answerHeldForTests(first, AMapSearchAnswer::result(place("北京", "first")));
  EXPECT_TRUE(AMapSearchAPI::heldForTests().empty());
  turn();
  EXPECT_EQ(heard->events, (std::vector<std::string>{"regeo 100 上海/second", "regeo 100 北京/first"}));
}

TEST_F(SearchFixture, WithoutAWellFormedKeySearchesFailAndSendNothing) {
  for (const char* key : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdeg"}) {
    heard->events.clear();
    AMapSearchServices::sharedServices()->setApiKey(key);
    AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(place("北京", "x")));
    search->AMapReGoecodeSearch(regeo(39.9, 116.4));
    turn();
    EXPECT_EQ(heard->events, std::vector<std::string>{"error AMapSearchErrorDomain 1002"}) << "key '" << key << "'";
    EXPECT_TRUE(AMapSearchAPI::sentForTests().empty());
  }
  for (const auto& call : SDKCallLog::shared().callsOf("AMapSearchServices")) {
    EXPECT_EQ(call.arguments[0].find("0123"), std::string::npos) << "keys never logged";
  }
}

TEST_F(SearchFixture, TheDesktopHostAnswersReverseGeocodingAndNearbyPlacesFromTheSettings) {
  kit::Settings::shared().setForTests("location", {{"latitude", 31.23},
                                                   {"longitude", 121.47},
                                                   {"province", "上海市"},
                                                   {"city", "上海市"},
                                                   {"formattedAddress", "黄浦区南京东路1号"}});
  AMapSearchAPI::useSettingsAnswers();
  search->AMapReGoecodeSearch(regeo(10, 20));
  auto geo = std::make_shared<AMapGeocodeSearchRequest>();
  geo->address = "南京东路";
  search->AMapGeocodeSearch(geo);
  auto around = std::make_shared<AMapPOIAroundSearchRequest>();
  around->location = {39.9, 116.4};  // the place is where the search was asked
  search->AMapPOIAroundSearch(around);
  auto tips = std::make_shared<AMapInputTipsSearchRequest>();
  tips->keywords = "南京";
  search->AMapInputTipsSearch(tips);
  turn();
  EXPECT_EQ(heard->events, (std::vector<std::string>{"regeo 100 上海市/黄浦区南京东路1号", "geo 南京东路 0",
                                                     "poi 黄浦区南京东路1号/黄浦区南京东路1号 39", "tips 南京 0"}));
  heard->events.clear();
  kit::Settings::shared().setForTests("location",
                                      {{"name", "南京东路步行街"}, {"formattedAddress", "黄浦区南京东路1号"}});
  search->AMapPOIAroundSearch(around);
  kit::Settings::shared().setForTests("location", nlohmann::json());
  search->AMapPOIAroundSearch(around);
  turn();
  EXPECT_EQ(heard->events, (std::vector<std::string>{"poi 南京东路步行街/黄浦区南京东路1号 39", "poi -"}));
}

TEST_F(SearchFixture, ADelegateWithoutTheOperationOrNoDelegateHearsNothing) {
  struct Deaf : AMapSearchDelegate {};
  auto deaf = std::make_shared<Deaf>();
  search->setDelegate(deaf);
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(place("北京", "x")));
  search->AMapReGoecodeSearch(regeo(39.9, 116.4));
  turn();  // nothing to hear, nothing breaks
  search->setDelegate(heard);
  heard.reset();
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(place("北京", "x")));
  search->AMapReGoecodeSearch(regeo(39.9, 116.4));
  turn();  // the delegate is gone: dropped
  EXPECT_EQ(AMapSearchAPI::sentForTests().size(), 2u);
}

}  // namespace
