// The Home tab's home city: what a location fix, a failed fix and a picked city make of the
// stored city, the city-change alert and its two answers, the fix reported to the service, and
// the tag catalogue checked once per start.
#include <gtest/gtest.h>

#include "HomeScreenFixture.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/controls/Alert.h"
#include "kit/location/Location.h"
#include "service/location/VZLocationModel.h"
#include "service/records/VZHotCityItem.h"
#include "support/ScreenCheck.h"
#include "ui/location/VZStoreLeftView.h"

namespace {

using hometest::json;
using Text = std::optional<std::string>;

// Runs location results against a Home opened on the loopback service. given sets the stored
// cities, a test calls Home's handler directly, and reloadedSince tells from the count of goods
// requests whether the page was loaded again.
class HomeCity : public hometest::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    // Both answers are registered before a test opens Home, so that the requests sent on opening
    // or after a fix find them.
    service.onJson("mapi/get_location_recommend", hometest::ok(json::object()));
    service.onJson("mapi/check_tag_update", hometest::ok({{"version", "7"}}));
  }
  // The stored chosen city and previous located city, as a fix finds them.
  void given(const Text& previous, const Text& chosen) {
    // A missing value clears the stored one, so nothing is left over from an earlier case.
    session()->setLast_location_city(previous);
    session()->setUser_selected_city(chosen);
    // The province is 上海 for every chosen city, even 北京; it only has to be present or absent along
    // with the city.
    session()->setUser_selected_province(chosen ? Text("上海") : Text());
  }
  // Whether the page was reloaded since `before` goods requests; the reload is then let finish.
  bool reloadedSince(size_t before) {
    // Ends at the first new request. When none comes the wait runs to its limit, which is how the
    // cases without a reload are proved. The count is compared again after settling, so a late
    // request still counts.
    lqtest::runUntil([&] { return service.requestCount("mapi/search_goods") > before; }, 1);
    settle();
    return service.requestCount("mapi/search_goods") > before;
  }
  std::string cityLabel() const { return home->leftView()->placeLabel()->text(); }
  static void press(const std::string& title) {
    // Finds the button by its title, so the tests do not depend on the order of the buttons. The
    // assertion leaves only this function; the calling test goes on.
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert);
    for (long i = 0; i < alert->numberOfButtons(); ++i)
      if (alert->buttonTitleAtIndex(i) == title) return alert->clickButtonAtIndex(i);
    FAIL() << "no button " << title;
  }
  // No alert reads as an empty text, which lets the case table use "" for a fix that asks nothing.
  static std::string alertMessage() { return kit::Alert::top() ? kit::Alert::top()->message() : ""; }
};

// The question appears when a city is chosen, the fix lies in another city and that city is not
// the previous located one. Without the question the page reloads, except on a first fix in the
// chosen city, where nothing needs to change.
TEST_F(HomeCity, AFixDecidesByThePreviousFixAndTheChosenCity) {
  open();
  struct Case {
    const char* name;
    Text previous, chosen;
    std::string fix;
    std::string alert;  // the alert's message, "" for none
    bool reloads;
    std::string chosenAfter, label;
    std::string located = "杭州";  // the located city remembered for the next fix
  };
  // The message names the cities without 市, although the fix and one stored choice carry it.
  const std::string ask = "当前定位城市(杭州)与上次选择城市(上海)不同，是否切换到(杭州)";
  const Case cases[] = {
      {"fresh install", {}, {}, "杭州市", "", true, "杭州", "杭州"},
      {"first fix in the chosen city", {}, "北京", "北京市", "", false, "北京", "", "北京"},
      {"first fix elsewhere", {}, "上海市", "杭州市", ask, false, "上海", "上海"},
      {"new located city", "上海", "上海", "杭州市", ask, false, "上海", ""},
      {"same located city as before", "杭州", "上海", "杭州市", "", true, "上海", "上海"},
      {"located where the chosen city is", "上海", "杭州", "杭州市", "", true, "杭州", "杭州"},
      {"previous fix, nothing chosen", "杭州", {}, "杭州市", "", true, "杭州", "杭州"},
      // Nothing chosen: there is nothing to keep, so the located city is taken without asking.
      {"new located city, nothing chosen", "上海", {}, "杭州市", "", true, "杭州", "杭州"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    given(c.previous, c.chosen);
    // Emptied so that an expected "" proves this case left the label alone; otherwise the text of
    // the case before could pass or fail it.
    home->leftView()->placeLabel()->setText("");
    // Requests add up over all the cases on one open Home, so each case counts from its own start.
    const size_t before = service.requestCount("mapi/search_goods");
    home->getUserProvinceName("浙江省", c.fix);
    settle();
    EXPECT_EQ(alertMessage(), c.alert);
    // Closed with an index that belongs to no button, so neither answer is given. An alert left
    // open would be read as the next case's.
    if (kit::Alert::top()) kit::Alert::top()->dismissWithClickedButtonIndex(-1, false);
    EXPECT_EQ(reloadedSince(before), c.reloads);
    EXPECT_EQ(session()->user_selected_city().value_or(""), c.chosenAfter);
    EXPECT_EQ(cityLabel(), c.label);
    // Compared without the suffix, so the stored text may be 杭州市 or 杭州.
    EXPECT_EQ(VZStringUtil::getCityNameWithOutSuffix(session()->last_location_city()), c.located);
    EXPECT_EQ(session()->last_location_province(), "浙江省");
  }
}

// Starts from the state of the case "new located city", which is known to ask, and follows both
// answers.
TEST_F(HomeCity, TheAlertKeepsTheChosenCityOrTakesTheLocatedOne) {
  open();
  given("上海", "上海");
  home->getUserProvinceName("浙江省", "杭州市");
  settle();
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "");
  EXPECT_TRUE(lqtest::showsReadably(
      *alert->window(), {"当前定位城市(杭州)与上次选择城市(上海)不同，是否切换到(杭州)", "不切换", "切换"}));

  // Taken while the alert is still open, so the reload counted next can only come after the
  // answer.
  size_t before = service.requestCount("mapi/search_goods");
  press("不切换");
  EXPECT_TRUE(reloadedSince(before));
  EXPECT_EQ(session()->user_selected_city(), "上海");
  EXPECT_EQ(cityLabel(), "上海");
  EXPECT_EQ(home->leftView()->cityName(), "上海");

  // The next fix in the same city keeps the choice without asking.
  before = service.requestCount("mapi/search_goods");
  home->getUserProvinceName("浙江省", "杭州市");
  settle();
  // The first fix stored 杭州 as the located city, so this one is no longer new. That is the case
  // "same located city as before": no question, but a reload.
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_TRUE(reloadedSince(before));
  EXPECT_EQ(session()->user_selected_city(), "上海");

  // Puts 上海 back as the previous located city; with 杭州 still stored the fix would not ask again.
  given("上海", "上海");
  home->getUserProvinceName("浙江省", "杭州市");
  settle();
  before = service.requestCount("mapi/search_goods");
  press("切换");
  EXPECT_TRUE(reloadedSince(before));
  EXPECT_EQ(session()->user_selected_city(), "杭州");
  // Taking the located city stores the province as the fix gave it, with 省.
  EXPECT_EQ(session()->user_selected_province(), "浙江省");
  EXPECT_EQ(cityLabel(), "杭州");
  EXPECT_EQ(home->leftView()->provinceName(), "浙江省");
  // Requests are indexed from 0, so the earlier count is the index of the first new one. Only the
  // presence of geoID is checked, not its value.
  EXPECT_EQ(formOf("mapi/search_goods", before).count("geoID"), 1u);
}

// With a stored city a failed fix is silent: the page reloads for that city and no screen opens.
// With none, a tip appears and a screen is presented over the root.
TEST_F(HomeCity, AFailedFixKeepsTheStoredCityOrAsksForOne) {
  open();
  const size_t before = service.requestCount("mapi/search_goods");
  home->onGetUserLocationFailed(kit::Error{"kCLErrorDomain", 1});
  EXPECT_EQ(tipText(), "");
  EXPECT_TRUE(reloadedSince(before));
  EXPECT_EQ(cityLabel(), "上海");
  EXPECT_FALSE(root->presentedViewController());

  // Removes the only thing the first half fell back on, so the same error now takes the other
  // path.
  session()->setUser_selected_city(std::nullopt);
  home->onGetUserLocationFailed(kit::Error{"kCLErrorDomain", 1});
  EXPECT_NE(tipText(), "");
  settle();
  EXPECT_TRUE(root->presentedViewController());
}

// Both names lose their suffix before they are stored: 广州市 becomes 广州 and 广东省 becomes 广东.
TEST_F(HomeCity, APickedCityIsStoredWithoutSuffixesAndShown) {
  open();
  auto item = kit::make<VZHotCityItem>();
  item->cityName = "广州市";
  item->province = "广东省";
  const size_t before = service.requestCount("mapi/search_goods");
  home->selectedCity(0, item);
  // Read without settling first, so the session and the labels must be up to date as soon as
  // selectedCity returns.
  EXPECT_EQ(session()->user_selected_city(), "广州");
  EXPECT_EQ(session()->user_selected_province(), "广东");
  EXPECT_EQ(cityLabel(), "广州");
  EXPECT_EQ(home->leftView()->provinceName(), "广东");
  EXPECT_EQ(home->localCity(), "广州");
  EXPECT_TRUE(reloadedSince(before));
}

TEST_F(HomeCity, EveryFixIsReportedWithSixDecimals) {
  open();
  auto fix = kit::make<kit::Location>();
  fix->initWithLatitude(31.2304, 121.4737);
  // The handler below receives only names, so the reported coordinates must already be in the
  // location model.
  VZLocationModel::shareIntance()->setUserLocation(fix);
  // The previous located city equals the fix, so no question about changing the city gets in the
  // way.
  session()->setLast_location_city(std::string("上海"));
  home->getUserProvinceName("上海市", "上海市");
  ASSERT_TRUE(waitFor("mapi/get_location_recommend", 1));
  auto form = formOf("mapi/get_location_recommend");
  // Padded with zeros to a fixed width: 31.2304 is sent as 31.230400.
  EXPECT_EQ(form["user_latitude"], "31.230400");
  EXPECT_EQ(form["user_longitude"], "121.473700");
}

TEST_F(HomeCity, TheCatalogueIsCheckedOncePerStart) {
  open();
  ASSERT_TRUE(waitFor("mapi/check_tag_update", 1));
  // Gives a second check time to show up; without it a count of 1 would only mean that the first
  // had arrived.
  settle();
  EXPECT_EQ(service.requestCount("mapi/check_tag_update"), 1u);
  auto form = formOf("mapi/check_tag_update");
  // The request goes out with -1, and the 7 from the answer in SetUp is what the session holds
  // afterwards.
  EXPECT_EQ(form["version"], "-1");
  EXPECT_EQ(form["need_old"], "0");
  EXPECT_EQ(session()->tag_version(), "7");
}

}  // namespace
