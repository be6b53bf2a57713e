/*
 * Checks how map searches are recorded, answered and refused. A search with a well-formed key is
 * noted as sent, and its answer reaches the delegate only when the main run loop turns. The answer
 * is the next one scripted for that kind of request; without one the request is held until a test
 * answers it. After useDeskAnswers, answers come instead from the settings' own street, a table of
 * districts and the places lent by the host. The two fixtures set up these two ways of answering.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "amap/AMapSearchAPI.h"
#include "amap/AMapServices.h"
#include "common/SDKCallLog.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Settings.h"
#include "support/DeskChannelHost.h"

namespace {

// 32 hexadecimal digits, with both letter cases accepted. The key test below varies exactly this,
// with 31 digits and with a letter outside the range.
constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";

// Writes down every answer it hears, in arrival order.
struct Heard : AMapSearchDelegate {
  std::vector<std::string> events;
  void onReGeocodeSearchDone(const AMapReGeocodeSearchRequest& q, const AMapReGeocodeSearchResponse& r) override {
    // A response can arrive without any regeocode; it is written as "none", which keeps it apart
    // from an error.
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
    // The empty check comes first so that tips[0] is read only when there is one; a first tip
    // without a location is marked "unplaced".
    events.push_back("tips " + q.keywords + " " + std::to_string(r.tips.size()) +
                     (r.tips.empty() || r.tips[0].location ? "" : " unplaced"));
  }
  void AMapSearchRequest(const AMapSearchObject&, const kit::Error& e) override {
    events.push_back("error " + e.domain + " " + std::to_string(e.code));
  }
};

// Sets a good key and a listening delegate before each test. The fixture's heard pointer is what
// keeps the delegate alive, which the last test relies on.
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
  // The province is 北京市 whatever city is passed, and the district is empty; Heard prints only the
  // city and the address, so this does not show.
  static std::shared_ptr<AMapReGeocodeSearchResponse> place(std::string city, std::string address) {
    auto r = std::make_shared<AMapReGeocodeSearchResponse>();
    r->regeocode = std::make_shared<AMapReGeocode>(AMapReGeocode{std::move(address), {"北京市", std::move(city), ""}});
    return r;
  }
  // Runs what is queued on the main loop; until this is called the delegate has heard nothing.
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
  // Coordinates are logged latitude first with six decimals, and flags as YES or NO.
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"location=39.904200,116.407400", "radius=100", "requireExtension=NO"}));
  // Fields left unset are logged as well: here an empty city, and in the next call the default
  // radius of 3000.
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
  // An empty response counts as an answer and not as a failure, so it is heard as "none".
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode,
                                AMapSearchAnswer::result(std::make_shared<AMapReGeocodeSearchResponse>()));
  auto tips = std::make_shared<AMapInputTipsSearchResponse>();
  tips->tips = {AMapTip{"美甲街", "朝阳区", std::nullopt}};
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::InputTips, AMapSearchAnswer::result(tips));
  // Three equal requests use up the three scripted answers in the order they were queued. The tips
  // answer waits in a queue of its own kind.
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
  // The request objects are kept because answerHeldForTests takes the request itself to tell which
  // one is being answered.
  auto first = regeo(39.90, 116.40), second = regeo(39.91, 116.41);
  search->AMapReGoecodeSearch(first);
  search->AMapReGoecodeSearch(second);
  // With nothing scripted, turning the loop delivers nothing and both requests stay held.
  turn();
  ASSERT_EQ(AMapSearchAPI::heldForTests().size(), 2u);
  EXPECT_TRUE(heard->events.empty());
  AMapSearchAPI::answerHeldForTests(second, AMapSearchAnswer::result(place("上海", "second")));
  AMapSearchAPI::answerHeldForTests(first, AMapSearchAnswer::result(place("北京", "first")));
  // Answering takes a request off the held list at once, though the delegate hears of it only at
  // the next turn.
  EXPECT_TRUE(AMapSearchAPI::heldForTests().empty());
  turn();
  EXPECT_EQ(heard->events, (std::vector<std::string>{"regeo 100 上海/second", "regeo 100 北京/first"}));
}

TEST_F(SearchFixture, WithoutAWellFormedKeySearchesFailAndSendNothing) {
  for (const char* key : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdeg"}) {
    heard->events.clear();
    AMapSearchServices::sharedServices()->setApiKey(key);
    // An answer is ready for each bad key, so hearing error 1002 instead shows that the key is
    // checked before any scripted answer is used.
    AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(place("北京", "x")));
    search->AMapReGoecodeSearch(regeo(39.9, 116.4));
    turn();
    EXPECT_EQ(heard->events, std::vector<std::string>{"error AMapSearchErrorDomain 1002"}) << "key '" << key << "'";
    EXPECT_TRUE(AMapSearchAPI::sentForTests().empty());
  }
  // This covers the good key set by the fixture too, since all the keys except the empty one begin
  // with the digits searched for.
  for (const auto& call : SDKCallLog::shared().callsOf("AMapSearchServices")) {
    EXPECT_EQ(call.arguments[0].find("0123"), std::string::npos) << "keys never logged";
  }
}

// The desktop's answers: its own street (the settings' "location"), the districts' centres of the
// resources and the shops its host lends, found by words, by address, around a point and at a point.
struct DeskHost : lqtest::deskchannel::FakeHost {
  // An empty optional means that the host has no answer to give, as one test below arranges; both
  // shops carry full province, city and district names.
  std::optional<std::vector<devchannel::Place>> lent = std::vector<devchannel::Place>{
      {"甲漆坊旗舰店", "上海市黄浦区南京东路100号", "上海市", "上海市", "黄浦区", 31.2304, 121.4737},
      {"西湖指尖美甲", "杭州市西湖区北山街20号", "浙江省", "杭州市", "西湖区", 30.259, 120.164}};
  // Calls back before returning, so the places are there within the same turn of the loop.
  void knownPlaces(std::function<void(std::optional<std::vector<devchannel::Place>>)> done) override { done(lent); }
};

struct DeskAnswers : SearchFixture {
  std::shared_ptr<DeskHost> host = std::make_shared<DeskHost>();
  void SetUp() override {
    SearchFixture::SetUp();
    // The province is written 上海 here but 上海市 in the lent shop, which is why the expected lines
    // below differ between the two.
    kit::Settings::shared().setForTests("location", {{"latitude", 31.199},
                                                     {"longitude", 121.438},
                                                     {"province", "上海"},
                                                     {"city", "上海市"},
                                                     {"district", "徐汇区"},
                                                     {"name", "漕溪小区"},
                                                     {"formattedAddress", "上海市徐汇区漕溪北路100号"}});
    devchannel::setHost(host);
    AMapSearchAPI::useDeskAnswers();
  }
  void TearDown() override { devchannel::setHost(nullptr); }
  // What the search answers, as one line per request kind.
  struct Answers : AMapSearchDelegate {
    std::vector<std::string> lines;
    void onReGeocodeSearchDone(const AMapReGeocodeSearchRequest&, const AMapReGeocodeSearchResponse& r) override {
      // Leaves early with a dash, so the address component below is read only when there is one.
      if (!r.regeocode) return lines.push_back("regeo -");
      const auto& c = r.regeocode->addressComponent;
      lines.push_back("regeo " + c.province + "/" + c.city + "/" + c.district + " " + r.regeocode->formattedAddress);
    }
    void onGeocodeSearchDone(const AMapGeocodeSearchRequest&, const AMapGeocodeSearchResponse& r) override {
      if (r.geocodes.empty()) return lines.push_back("geo -");
      char at[64];
      // Four decimals are enough to tell the district centres and shops apart in the expected
      // lines.
      std::snprintf(at, sizeof at, "%.4f,%.4f", r.geocodes[0].location.latitude, r.geocodes[0].location.longitude);
      lines.push_back("geo " + r.geocodes[0].formattedAddress + " " + at);
    }
    void onPOISearchDone(const AMapPOIAroundSearchRequest&, const AMapPOISearchResponse& r) override {
      std::string line = "poi";
      for (const auto& p : r.pois) line += " " + p.name;
      lines.push_back(line);
    }
    void onInputTipsSearchDone(const AMapInputTipsSearchRequest&, const AMapInputTipsSearchResponse& r) override {
      std::string line = "tips";
      for (const auto& t : r.tips) line += " " + t.name + "|" + t.district + (t.location ? "" : "|unplaced");
      lines.push_back(line);
    }
    void AMapSearchRequest(const AMapSearchObject&, const kit::Error& e) override {
      lines.push_back("error " + std::to_string(e.code));
    }
  };
  // Sends all the requests first and turns the loop once, so the lines come back in the order of
  // the requests. The local pointer has to live until after the turn, because the search does not
  // keep its delegate alive.
  std::vector<std::string> ask(const std::vector<std::function<void(AMapSearchAPI&)>>& requests) {
    auto answers = std::make_shared<Answers>();
    search->setDelegate(answers);
    for (const auto& r : requests) r(*search);
    turn();
    return answers->lines;
  }
  // Builds the request only when ask runs the closure. The captured pointers are not copies of the
  // text, so callers must pass strings that last until then, such as literals.
  static std::function<void(AMapSearchAPI&)> tips(const char* words, const char* city) {
    return [=](AMapSearchAPI& api) {
      auto q = std::make_shared<AMapInputTipsSearchRequest>();
      q->keywords = words, q->city = city;
      api.AMapInputTipsSearch(q);
    };
  }
  static std::function<void(AMapSearchAPI&)> geo(const char* address) {
    return [=](AMapSearchAPI& api) {
      auto q = std::make_shared<AMapGeocodeSearchRequest>();
      q->address = address;
      api.AMapGeocodeSearch(q);
    };
  }
  static std::function<void(AMapSearchAPI&)> around(double lat, double lon, int64_t radius) {
    return [=](AMapSearchAPI& api) {
      auto q = std::make_shared<AMapPOIAroundSearchRequest>();
      q->location = {lat, lon}, q->radius = radius;
      api.AMapPOIAroundSearch(q);
    };
  }
  static std::function<void(AMapSearchAPI&)> at(double lat, double lon) {
    return [=](AMapSearchAPI& api) { api.AMapReGoecodeSearch(regeo(lat, lon)); };
  }
};

TEST_F(DeskAnswers, KeywordsFindTheStreetTheShopsAndTheDistrictsTheCitysFirstMarkedAsTheDesks) {
  // Words match addresses as well as names: 南京 finds the shop through 南京东路. The city does not shut
  // out other places, since the same words asked for 杭州 still find the 上海 shop, and 西湖 asked for
  // 上海 finds the district and then the shop in 杭州. Blank words find nothing.
  EXPECT_EQ(ask({tips("南京", "上海"), tips("漕溪", ""), tips("长宁", "上海"), tips("南京", "杭州"),
                 tips("西湖", "上海"), tips("  ", ""), tips("没有这个地方", "上海")}),
            (std::vector<std::string>{
                "tips 甲漆坊旗舰店|上海市黄浦区（开发环境）", "tips 漕溪小区|上海市徐汇区（开发环境）",
                "tips 长宁区|上海市（开发环境）", "tips 甲漆坊旗舰店|上海市黄浦区（开发环境）",
                "tips 西湖区|杭州市（开发环境） 西湖指尖美甲|杭州市西湖区（开发环境）", "tips", "tips"}));
}

TEST_F(DeskAnswers, AnAddressFindsItsDistrictsCentreOrThePlaceItNames) {
  // 杭州西湖区 is found without its 市 and answered with the full name, and part of an address is enough
  // to find the shop. A district that is not known gives no result instead of a near match.
  EXPECT_EQ(ask({geo("上海市长宁区"), geo("杭州西湖区"), geo("南京东路100号"), geo("石家庄市长安区"), geo("")}),
            (std::vector<std::string>{"geo 上海市长宁区 31.2204,121.4244", "geo 杭州市西湖区 30.2729,120.1301",
                                      "geo 上海市黄浦区南京东路100号 31.2304,121.4737", "geo -", "geo -"}));
}

TEST_F(DeskAnswers, NearbyAreThePlacesWithinTheRadiusNearestFirst) {
  // The shop lies nearly 5 km from the street, so a radius of 3000 around the street leaves it
  // out, while 10000 around the second point takes in both, the shop first at some 350 m. District
  // centres are not listed: 长宁区's is about 2.7 km from the street and still missing.
  EXPECT_EQ(ask({around(31.199, 121.438, 3000), around(31.23, 121.47, 10000), around(39.9, 116.4, 3000)}),
            (std::vector<std::string>{"poi 漕溪小区", "poi 甲漆坊旗舰店 漕溪小区", "poi"}));
}

// A point is named by the place it lies at, else by the nearest district, so the phone placed in
// 杭州 is in 杭州; far from every known district there is no name.
TEST_F(DeskAnswers, APointIsNamedByItsPlaceOrItsDistrictAndTheCityFollowsThePhone) {
  // The third point is some 15 m from the centre of 长宁区 and takes that name. The fourth is about
  // 1.3 km from the 西湖 shop and farther from the district's centre, yet it is named by the
  // district, so a place gives its name only to points closer than that.
  EXPECT_EQ(
      ask({at(31.199, 121.438), at(31.2304, 121.4737), at(31.2205, 121.4245), at(30.27, 120.16), at(10, 20)}),
      (std::vector<std::string>{
          "regeo 上海/上海市/徐汇区 上海市徐汇区漕溪北路100号", "regeo 上海市/上海市/黄浦区 上海市黄浦区南京东路100号",
          "regeo 上海市/上海市/长宁区 上海市长宁区", "regeo 浙江省/杭州市/西湖区 杭州市西湖区", "regeo -"}));
}

TEST_F(DeskAnswers, WithoutTheHostsPlacesTheDesksOwnStillAnswer) {
  // The host is still set but lends nothing: the shop on 南京东路 is no longer found, while the street
  // and the districts still are.
  host->lent.reset();
  EXPECT_EQ(ask({tips("南京", ""), at(31.199, 121.438), at(30.27, 120.16)}),
            (std::vector<std::string>{"tips", "regeo 上海/上海市/徐汇区 上海市徐汇区漕溪北路100号",
                                      "regeo 浙江省/杭州市/西湖区 杭州市西湖区"}));
  // Without any host the search still answers from the settings' own street.
  devchannel::setHost(nullptr);
  EXPECT_EQ(ask({tips("漕溪", "上海")}), (std::vector<std::string>{"tips 漕溪小区|上海市徐汇区（开发环境）"}));
}

TEST_F(SearchFixture, ADelegateWithoutTheOperationOrNoDelegateHearsNothing) {
  // Overrides nothing, so the answer ends in the base class's default handler.
  struct Deaf : AMapSearchDelegate {};
  auto deaf = std::make_shared<Deaf>();
  search->setDelegate(deaf);
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(place("北京", "x")));
  search->AMapReGoecodeSearch(regeo(39.9, 116.4));
  turn();  // nothing to hear, nothing breaks
  search->setDelegate(heard);
  // Drops the last owning pointer to the delegate while the search still has it set; the search
  // must notice this when the answer is delivered.
  heard.reset();
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode, AMapSearchAnswer::result(place("北京", "x")));
  search->AMapReGoecodeSearch(regeo(39.9, 116.4));
  turn();  // the delegate is gone: dropped
  // Both requests still count as sent although nobody heard their answers.
  EXPECT_EQ(AMapSearchAPI::sentForTests().size(), 2u);
}

}  // namespace
