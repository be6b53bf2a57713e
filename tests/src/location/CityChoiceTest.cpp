/*
 * Drives the city picker over a nine-city table written to the sandbox, with a loopback service
 * for the served cities and a test device for positions. The screen has a GPS row in section 0, a
 * row of served-city buttons in section 1 and one section per letter after that. A test sets the
 * service's answer, calls open() to present the screen through its route, and then acts through
 * rows, buttons, fixes or notifications. Choices come back through Opener, while located cities
 * also land in the shared session, and the bundle path is global and has to be restored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LocationScreenFixture.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "location/VZOpenCitysCell.h"
#include "location/VZSelectCityViewController.h"
#include "location/VZSelectedLocationCell.h"
#include "service/VZHomeService.h"
#include "service/location/VZLocationModel.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/NotificationCounter.h"
#include "support/TestEnvironment.h"
#include "ui/routes/VZLocationRoutes.h"

namespace {

using json = nlohmann::json;
using loctest::ok;
using loctest::places;

// The opener: writes down every choice with its city type.
struct Opener : selectCityViewDelegate {
  std::vector<std::pair<uint64_t, std::string>> chosen;
  // A missing item or name is written down as "(none)", so a bad choice shows up as a failed
  // comparison instead of a crash.
  void selectedCity(uint64_t type, const std::shared_ptr<VZHotCityItem>& item) override {
    chosen.emplace_back(type, item && item->cityName ? *item->cityName : "(none)");
  }
};

// A small city table: nine cities under the letters B, C, G, N, S, W, X (no A), in file order.
void writeCityTable(const std::filesystem::path& dir) {
  // One pinyin has capitals and a space and must still end up under B. Two names carry no 市, so
  // both forms of a name are covered.
  struct City {
    const char *province, *id, *name, *pinyin;
  } cities[] = {
      {"110000", "110100", "北京", "Bei Jing"},   {"310000", "310100", "上海", "shanghai"},
      {"510000", "510100", "成都市", "chengdu"},  {"440000", "440100", "广州市", "guangzhou"},
      {"610000", "610100", "西安市", "xian"},     {"320000", "320100", "南京市", "nanjing"},
      {"420000", "420100", "武汉市", "wuhan"},    {"330000", "330200", "宁波市", "ningbo"},
      {"430000", "430100", "长沙市", "changsha"},
  };
  // A json object sorts its keys, so the separate order array is what keeps the provinces as
  // listed. Sorted by id, 430000 would come before 510000 and 长沙市 would move ahead of 成都市.
  json order = json::array(), level1 = json::object(), code = json::object(), name = json::object();
  for (const auto& c : cities) {
    // A province is entered once; a second city for it would be added to the same level2 object
    // without repeating it in the order.
    if (!level1.contains(c.province)) {
      order.push_back(c.province);
      level1[c.province] = {{"geo_id", c.province},
                            {"alternatenames", {{"locale", std::string("省") + c.province}}},
                            {"level2", json::object()}};
    }
    level1[c.province]["level2"][c.id] = {
        {"geo_id", c.id}, {"name", c.pinyin}, {"alternatenames", {{"locale", c.name}}}, {"level3", {"一区"}}};
    std::string cut = c.name;
    // 市 takes three bytes in UTF-8, so 成都市 with nine bytes becomes 成都 with six, and a name that is
    // nothing but 市 is left whole. The short name is the key in city.code.json, while
    // code.city.json gives the full name for an id.
    if (cut.size() > 3 && cut.substr(cut.size() - 3) == "市") cut.resize(cut.size() - 3);
    code[cut] = c.id;
    name[c.id] = c.name;
  }
  // An ofstream does not create directories, so without this the three files would silently not be
  // written.
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "CN.json") << json{{"CN", {{"level1_order", order}, {"level1", level1}}}}.dump();
  std::ofstream(dir / "city.code.json") << code.dump();
  std::ofstream(dir / "code.city.json") << name.dump();
}

class CityChoice : public loctest::LocationScreenTest {
 protected:
  void SetUp() override {
    LocationScreenTest::SetUp();
    const auto dir = std::filesystem::path(lqtest::sandboxRoot()) / "citytable";
    writeCityTable(dir);
    kit::Bundle::setResourcePathForTests(dir.string());
  }
  // The bundle path outlives the fixture; left as it is, later tests in this process would read
  // the nine-city table.
  void TearDown() override {
    kit::Bundle::setResourcePathForTests(std::string(LACQUER_SOURCE_DIR) + "/resources");
    LocationScreenTest::TearDown();
  }
  // Presents the screen as its openers do, over a root screen, and lets its sections appear.
  void open(bool isSelected = false, uint64_t cityType = 0) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    presented = VZRoutes::selectCity(static_cast<int64_t>(cityType), opener, false, isSelected);
    root->presentViewController(presented, false);
    // The route returns a navigation controller with the picker as its first screen. Both are
    // kept: the picker to act on, and the wrapper because it is what gets dismissed.
    screen = std::dynamic_pointer_cast<VZSelectCityViewController>(
        std::dynamic_pointer_cast<kit::NavigationController>(presented)->viewControllers().front());
    ASSERT_TRUE(screen);
    lqtest::clock().advance(0.2);
    settle();
    screen->tableView()->layoutIfNeeded();
  }
  std::vector<std::string> buttonTitles() {
    std::vector<std::string> out;
    auto row = openRow();
    for (const auto& b : row->cityButtons()) out.push_back(b->titleForState(kit::ControlStateNormal).value_or(""));
    return out;
  }
  // Asks the screen itself for the row instead of the table view, so the cell is filled from the
  // current data whatever the table has laid out.
  std::shared_ptr<VZOpenCitysCell> openRow() {
    return std::dynamic_pointer_cast<VZOpenCitysCell>(screen->cellForRowAtIndexPath(*screen->tableView(), {1, 0}));
  }
  // Once dismissed, the navigation controller no longer has a presenting controller.
  bool closed() const { return !presented->presentingViewController(); }

  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::shared_ptr<VZSelectCityViewController> screen;
  std::shared_ptr<kit::ViewController> presented;
};

TEST_F(CityChoice, LetterGroupsComeFromTheTableEvenBeforeItsStartUpDelivery) {
  service.onJson("mapi/get_served_cities", ok(json::array()));
  // Guards the premise: if the table had been delivered already, the groups would prove nothing
  // about building them early.
  ASSERT_TRUE(VZCityParse::sharedInstance()->allCity().empty()) << "nothing delivered yet";
  open();
  EXPECT_EQ(screen->titleData(), (std::vector<std::string>{"", "已开通服务城市", "B", "C", "G", "N", "S", "W", "X"}));
  // Counts per section as text. The GPS and served sections have one row each, and the 2s stand
  // for C (成都市, 长沙市) and N (南京市, 宁波市).
  EXPECT_EQ(screen->numberData(), (std::vector<std::string>{"1", "1", "1", "2", "1", "2", "1", "1", "1"}));
  ASSERT_EQ(screen->nameData().size(), 9u);
  EXPECT_EQ(screen->nameData()[3].front()->cityName, "成都市") << "file order inside a letter, 长 under C";
  EXPECT_EQ(screen->nameData()[3].back()->cityName, "长沙市");
  // 28 entries are the 26 letters, the search sign and 服务, so the index also offers letters that
  // have no section.
  EXPECT_EQ(screen->indexData().size(), 28u);
  EXPECT_EQ(screen->indexData()[1], "服务");
  // An entry without a section of its own, such as A or Z, leads to the top. C leads to 3 because
  // the GPS row, the served cities and B come before it.
  struct Row {
    std::string entry;
    int64_t section;
  } rows[] = {{"服务", 0}, {kit::kTableViewIndexSearch, 0}, {"A", 0}, {"Z", 0}, {"C", 3}, {"X", 8}};
  for (const auto& row : rows)
    EXPECT_EQ(screen->sectionForSectionIndexTitle(*screen->tableView(), row.entry, 0), row.section) << row.entry;
  EXPECT_EQ(screen->tableView()->numberOfSections(), 9);
}

TEST_F(CityChoice, ServedCitiesBecomeButtonsAndAFailureShowsTheEightFixedOnes) {
  // An entry is a name and an id joined by an underscore. One without the underscore is dropped,
  // while 成都 is kept although its id is not in the table. Heights are 15 plus 42 per line of
  // buttons: three cities fit one line and give 57, eight need three lines and give 141, none
  // gives 15. An empty answer is not a failure and brings no fixed cities.
  struct Case {
    const char* name;
    std::optional<json> content;  // none: the request fails
    std::vector<std::string> titles;
    double rowHeight;
  } cases[] = {
      {"served", json{"上海_310100", "没有分隔", "成都_999999", "宁波_330200"}, {"上海", "成都", "宁波"}, 57},
      {"empty", json::array(), {}, 15},
      {"failed", std::nullopt, {"上海", "北京", "成都", "广州", "西安", "南京", "武汉", "宁波"}, 141},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.content)
      service.onJson("mapi/get_served_cities", ok(*c.content));
    else
      service.onJson("mapi/get_served_cities", json{{"code", "0"}, {"msg", "服务忙"}}.dump());
    open();
    ASSERT_TRUE(lqtest::runUntil([&] { return !screen->homeService()->isLoading(); }, 10));
    // The condition is never true, so this simply runs the loop for 0.1 s and lets work queued
    // behind the request finish.
    lqtest::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(buttonTitles(), c.titles);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView(), {1, 0}), c.rowHeight);
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView(), 1), 1);
    // Puts this round's window away before the next round opens another.
    if (window) window->setHidden(true);
  }
}

TEST_F(CityChoice, OpenCityButtonsFillRowsByScreenWidth) {
  auto table = VZCityParse::sharedInstance();
  VZOpenCitysCell::CityList eight;
  for (const char* n : {"上海", "北京", "成都", "广州", "西安", "南京", "武汉", "宁波"})
    eight.push_back(table->getItemWithCityName(std::string(n)));
  // Buttons are 85 wide, with 10 points on the left and 35 on the right, and the rest is shared
  // out as gaps. At 320 the gap is (320 - 45 - 255) / 2 = 10, so the second button starts at 105.
  // Four buttons need 340 + 45 = 385 points, which 375 lacks and 414 has, so at 414 eight cities
  // take two lines and the height is 99.
  struct Case {
    double width;
    std::vector<double> ys;
    double secondX, height;
  } cases[] = {
      {320, {5, 5, 5, 47, 47, 47, 89, 89}, 10 + 85 + (320 - 45 - 255) / 2.0, 141},
      {375, {5, 5, 5, 47, 47, 47, 89, 89}, 10 + 85 + (375 - 45 - 255) / 2.0, 141},
      {414, {5, 5, 5, 5, 47, 47, 47, 47}, 10 + 85 + (414 - 45 - 340) / 3.0, 99},
  };
  for (const auto& c : cases) {
    // Must stay in scope for the whole round: rowHeightForCount() is given just a count, so the
    // width it works with comes from the current screen.
    kit::ScopedScreen size({c.width, 736}, 2);
    auto row = kit::make<VZOpenCitysCell>();
    row->initWithStyle(kit::TableViewCellStyle::Default, "openCell");
    row->fillCellWithData(eight);
    row->fillCellWithData(eight);
    ASSERT_EQ(row->cityButtons().size(), 8u) << "a second fill replaces the first";
    std::vector<double> ys;
    for (const auto& b : row->cityButtons()) ys.push_back(b->frame().origin.y);
    EXPECT_EQ(ys, c.ys) << c.width;
    EXPECT_DOUBLE_EQ(row->cityButtons()[1]->frame().origin.x, c.secondX) << c.width;
    // The last button of the first line, which is the fourth on the wide screen and the third on
    // the others.
    const auto& last = row->cityButtons()[c.width > 375 ? 3 : 2]->frame();
    EXPECT_DOUBLE_EQ(last.origin.x + last.size.width, c.width - 35) << "room for the index";
    EXPECT_EQ(VZOpenCitysCell::rowHeightForCount(8), c.height);
  }
}

TEST_F(CityChoice, GpsRowShowsWhyLocatingFailedAndReportsBeijing) {
  service.onJson("mapi/get_served_cities", ok(json::array()));
  const std::string network = "无法定位,请检查您的网络设置";
  const std::string denied = "无法定位,请在手机-设置-隐私-定位服务中打开甲漆坊";
  // Codes 0 and 2 and a fix without an address blame the network, while 1, 3 and 17 point to the
  // permission. Code 18 leaves the locating text in place, yet the red colour, the stopped
  // indicator and the fall back to Beijing hold for it too.
  struct Case {
    std::optional<int64_t> code;  // none: a fix whose geocoding has no result
    std::string text;
  } cases[] = {{0, network}, {2, network}, {std::nullopt, network}, {1, denied},
               {3, denied},  {17, denied}, {18, "正在定位中..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code ? std::to_string(*c.code) : "none");
    open();
    // Fetched before the failure and read after it, so the row on screen has to be updated in
    // place.
    auto row = std::dynamic_pointer_cast<VZSelectedLocationCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    if (c.code) {
      kit::LocationDevice::failForTests(*c.code);
      settle();
    } else {
      // Locating succeeds here but the geocoder answers with an empty response, which has to be
      // treated like a failure.
      auto none = std::make_shared<AMapReGeocodeSearchResponse>();
      fixAt({30.5, 114.3}, AMapSearchAnswer::result(none));
    }
    EXPECT_EQ(row->cityLabel()->text(), c.text);
    EXPECT_EQ(row->cityLabel()->textColor(), kit::Color::redColor());
    EXPECT_FALSE(row->indicatorView()->isAnimating());
    EXPECT_EQ(std::make_tuple(screen->province(), screen->city(), screen->isLocation()),
              std::make_tuple(std::string("北京"), std::string("北京"), false));
    if (window) window->setHidden(true);
  }
}

TEST_F(CityChoice, ALocatedCityIsStoredAndChosenFromTheGpsRow) {
  service.onJson("mapi/get_served_cities", ok(json::array()));
  // The city type given here has to come back unchanged with the choice.
  open(false, 1);
  // A tap before the first fix must be ignored, since the row has no city to hand over yet.
  screen->tableView()->tapRowForTests({0, 0});
  EXPECT_TRUE(opener->chosen.empty()) << "nothing located yet";
  fixAt({30.5, 114.3}, AMapSearchAnswer::result(places("湖北省", "", "")));
  auto row = std::dynamic_pointer_cast<VZSelectedLocationCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
  EXPECT_EQ(row->cityLabel()->text(), "湖北") << "a blank city takes the province";
  // A second fix replaces the first in the same row, and the city now wins over the province.
  fixAt({30.6, 114.4}, AMapSearchAnswer::result(places("湖北省", "武汉市", "洪山区")));
  EXPECT_EQ(row->cityLabel()->text(), "武汉");
  EXPECT_TRUE(screen->isLocation());
  auto session = GlobalDataModel::sharedInstance();
  EXPECT_EQ(session->last_location_city(), "武汉");
  EXPECT_EQ(session->last_location_province(), "湖北");
  screen->tableView()->tapRowForTests({0, 0});
  // The label and the session hold the short name 武汉, but the delegate receives the item with the
  // full name 武汉市.
  EXPECT_EQ(opener->chosen, (std::vector<std::pair<uint64_t, std::string>>{{1, "武汉市"}}));
  EXPECT_TRUE(screen->isUnLocationSelected());
}

TEST_F(CityChoice, ChoicesReachTheDelegateAndEveryWayOutCloses) {
  service.onJson("mapi/get_served_cities", ok(json{"上海_310100"}));
  // Four ways to leave the screen. The flag in fromList is what isUnLocationSelected() must return
  // afterwards, and of these four just the letter row sets it.
  struct Case {
    const char* way;
    bool fromList;
  } cases[] = {{"letter row", true}, {"open city", false}, {"notice", false}, {"back", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    opener->chosen.clear();
    open(true);
    // The served cities have to arrive before the open-city case can press a button.
    ASSERT_TRUE(lqtest::runUntil([&] { return !screen->openCitys().empty(); }, 10));
    const std::string way = c.way;
    if (way == "letter row") {
      // Section 3 is C, and its second row is 长沙市.
      screen->tableView()->tapRowForTests({3, 1});
      EXPECT_EQ(opener->chosen, (std::vector<std::pair<uint64_t, std::string>>{{0, "长沙市"}}));
    } else if (way == "open city") {
      // The table may have built its row before the cities arrived, so it is reloaded to get a
      // cell that has the button.
      screen->tableView()->reloadData();
      auto row = std::dynamic_pointer_cast<VZOpenCitysCell>(screen->tableView()->cellForRowAtIndexPath({1, 0}));
      ASSERT_TRUE(row);
      row->cityButtons().front()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
      EXPECT_EQ(opener->chosen, (std::vector<std::pair<uint64_t, std::string>>{{0, "上海"}}));
    } else if (way == "notice") {
      kit::NotificationCenter::defaultCenter().post("UserLocationSuccessName");
    } else {
      screen->goBack();
    }
    EXPECT_EQ(screen->isUnLocationSelected(), c.fromList) << "a list choice leaves the tab alone";
    // Gives the dismissal animation time to end; closed() would be false while it is still
    // running.
    lqtest::clock().advance(1);
    settle();
    EXPECT_TRUE(closed());
    if (window) window->setHidden(true);
  }
}

TEST_F(CityChoice, TheGpsRowLocatesAgainOnBecomingActiveOnlyWhileShown) {
  service.onJson("mapi/get_served_cities", ok(json::array()));
  open();
  auto row = std::dynamic_pointer_cast<VZSelectedLocationCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(row);
  auto other = std::make_shared<locationDelegate>();
  auto model = VZLocationModel::shareIntance();
  // Hands the location model to another delegate, so the check below can tell whether the row
  // takes it back when the app becomes active.
  model->startMALocation(other);
  kit::NotificationCenter::defaultCenter().post("AppBecomeActiveSuccessNotificationName");
  // The cast yields the address of the cell's delegate base, which may differ from the address of
  // the cell itself.
  EXPECT_EQ(model->delegate().get(), static_cast<locationDelegate*>(row.get()));
  screen->goBack();
  lqtest::clock().advance(1);
  settle();
  ASSERT_TRUE(closed());
  // The test still holds the row, so it is alive when the notification is posted. The model
  // keeping the other delegate therefore shows that being off the screen is what stops the row,
  // not its destruction.
  model->startMALocation(other);
  kit::NotificationCenter::defaultCenter().post("AppBecomeActiveSuccessNotificationName");
  EXPECT_EQ(model->delegate(), other) << "a row off the screen no longer locates";
}

}  // namespace
