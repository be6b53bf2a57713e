/*
 * Checks the choice of a place from the first list back to the opener, then the SQLite city
 * reader, then the parsed city table. The screen tests tap table rows and read what an opener
 * wrote down, with positions coming from scripted fixes. The reader tests work on sandbox copies
 * or on missing files, by redirecting the bundle's resource path, which is shared state and is put
 * back after each test. The parsed table serves as the expected value for both the screens and the
 * reader, and the last test checks it against itself.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "LocationScreenFixture.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableViewCell.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Bundle.h"
#include "kit/text/Text.h"
#include "location/VZSelectCityController.h"
#include "location/VZSelectDistrictController.h"
#include "location/VZSelectLocationController.h"
#include "location/sqlService.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "support/TestEnvironment.h"
#include "ui/routes/VZLocationRoutes.h"

namespace {

namespace fs = std::filesystem;
using loctest::places;

// The opening screen: writes down both answers.
struct Opener : VZBaseVC, seleectLocationDelegate {
  // Both callbacks write to one list, so a test sees their order and number; the first word tells
  // which of them was called.
  std::vector<std::string> told;
  void selectedCity(const std::string& p, const std::string& c, const std::string& d) override {
    told.push_back("located " + p + " " + c + " " + d);
  }
  void onCitySelect(const std::string& p, const std::string& c, const std::string& d) override {
    told.push_back("listed " + p + " " + c + " " + d);
  }
};

class PlaceChooser : public loctest::LocationScreenTest {
 protected:
  // The delegate is passed weakly, and the fixture's opener member keeps it alive. With false, the
  // opener is still shown but the chooser gets an empty pointer.
  void open(bool withDelegate = true) {
    opener = kit::make<Opener>();
    opener->initWithShowBackButton(false);
    show(opener);
    chooser = std::dynamic_pointer_cast<VZSelectLocationController>(
        VZRoutes::selectLocation(opener, withDelegate ? std::weak_ptr<seleectLocationDelegate>(opener)
                                                      : std::weak_ptr<seleectLocationDelegate>()));
    ASSERT_TRUE(chooser);
    nav->pushViewController(chooser, false);
    settle();
    // Layout builds the visible rows; the automatic row's label is read from one of them.
    chooser->tableview()->layoutIfNeeded();
  }
  std::string autoRow() { return chooser->autoLocationLabel() ? chooser->autoLocationLabel()->text() : "(no row)"; }
  // The extra second lets a push or pop finish before the test looks at the top screen.
  void tap(kit::TableView& table, kit::IndexPath ip) {
    table.tapRowForTests(ip);
    lqtest::clock().advance(1);
    settle();
  }

  std::shared_ptr<Opener> opener;
  std::shared_ptr<VZSelectLocationController> chooser;
};

TEST_F(PlaceChooser, TheAutomaticRowOffersTheLocatedPlace) {
  open();
  EXPECT_EQ(chooser->title(), "选择城市");
  EXPECT_EQ(autoRow(), "定位中...");
  // Another delegate takes the location model's one place, so finding the chooser there after the
  // tap proves that the tap started locating again.
  auto other = std::make_shared<locationDelegate>();
  VZLocationModel::shareIntance()->startMALocation(other);
  tap(*chooser->tableview(), {0, 0});
  // The cast gives the address of the chooser's delegate base, which can differ from the address
  // of the whole object.
  EXPECT_EQ(VZLocationModel::shareIntance()->delegate().get(), static_cast<locationDelegate*>(chooser.get()))
      << "a tap while locating locates again";
  EXPECT_EQ(nav->topViewController(), chooser);
  EXPECT_TRUE(opener->told.empty());

  fixAt({22.54, 113.93}, AMapSearchAnswer::result(places("广东省", "深圳市", "南山区")));
  // The located names lose their endings: 广东省 becomes 广东, 深圳市 becomes 深圳 and 南山区 becomes 南山. The
  // fix writes them with dashes, and a rebuilt row writes them with spaces only.
  EXPECT_EQ(autoRow(), "广东- 深圳- 南山");
  chooser->tableview()->reloadData();
  chooser->tableview()->layoutIfNeeded();
  EXPECT_EQ(autoRow(), "广东 深圳 南山");
  // The same row that restarted locating before the fix now reports the place and returns to the
  // opener.
  tap(*chooser->tableview(), {0, 0});
  EXPECT_EQ(opener->told, std::vector<std::string>{"located 广东 深圳 南山"});
  EXPECT_EQ(nav->topViewController(), opener);
  std::vector<std::string> pages;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick")) pages.push_back(call.arguments.at(0));
  EXPECT_EQ(pages, (std::vector<std::string>{"进入选择城市页面", "离开选择城市页面"}));
}

TEST_F(PlaceChooser, WithoutADelegateTheAutomaticRowChoosesNothing) {
  open(false);
  fixAt({22.54, 113.93}, AMapSearchAnswer::result(places("广东省", "深圳市", "南山区")));
  // The place is known by now, so the missing delegate is the only reason that the tap neither
  // reports nor leaves.
  tap(*chooser->tableview(), {0, 0});
  EXPECT_EQ(nav->topViewController(), chooser);
  EXPECT_TRUE(opener->told.empty());
}

TEST_F(PlaceChooser, ProvinceCityAndDistrictLeadBackToTheOpenerInOneStep) {
  open();
  const auto& provinces = chooser->proviceArray();
  const auto& country = VZCityParse::sharedInstance()->CNDict();
  ASSERT_EQ(provinces.size(), country["level1_order"].size());
  // The row is looked up by name, so the test does not depend on the province order; -1 means not
  // found and stops the test below.
  int64_t guangdong = -1;
  for (size_t i = 0; i < provinces.size(); ++i)
    if (provinces[i]->province == "广东省") guangdong = static_cast<int64_t>(i);
  ASSERT_GE(guangdong, 0);
  EXPECT_EQ(provinces[static_cast<size_t>(guangdong)]->level1_geo_id, "440000");
  // Section 0 holds the automatic row and section 1 the provinces.
  tap(*chooser->tableview(), {1, guangdong});

  auto cities = std::dynamic_pointer_cast<VZSelectCityController>(nav->topViewController());
  ASSERT_TRUE(cities);
  std::vector<std::string> ids, fileIds;
  for (const auto& c : cities->cityArray()) ids.push_back(c->geo_id.value_or(""));
  // The vectors are compared element by element, so the order must agree as well as the ids.
  for (const auto& [key, city] : country["level1"]["440000"]["level2"].items()) fileIds.push_back("440000." + key);
  EXPECT_EQ(ids, fileIds) << "file order, ids \"province.city\"";
  int64_t shenzhen = -1;
  for (size_t i = 0; i < cities->cityArray().size(); ++i)
    if (cities->cityArray()[i]->cityName == "深圳市") shenzhen = static_cast<int64_t>(i);
  ASSERT_GE(shenzhen, 0);
  cities->tableview()->layoutIfNeeded();
  tap(*cities->tableview(), {0, shenzhen});

  auto districts = std::dynamic_pointer_cast<VZSelectDistrictController>(nav->topViewController());
  ASSERT_TRUE(districts);
  // This refers into the district screen's item; the local pointer to that screen keeps it valid
  // after the screen has been popped, when names[1] is read.
  const auto& names = districts->item()->districtArray;
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(districts->numberOfRowsInSection(*districts->tableview(), 0), static_cast<int64_t>(names.size()));
  districts->tableview()->layoutIfNeeded();
  // Row 1 is tapped, so a screen that always reported its first district would be caught.
  tap(*districts->tableview(), {0, 1});
  // Names chosen from the lists keep their full endings, unlike the located ones.
  EXPECT_EQ(opener->told, std::vector<std::string>{"listed 广东省 深圳市 " + names[1]});
  // Before the tap the stack held four screens: opener, chooser, cities and districts.
  EXPECT_EQ(nav->viewControllers().size(), 1u) << "the three steps are gone at once";
}

// ---- The city database reader ----

class CityDatabase : public ::testing::Test {
 protected:
  // Without this, later tests would look for their resources in a sandbox folder.
  void TearDown() override { kit::Bundle::setResourcePathForTests(std::string(LACQUER_SOURCE_DIR) + "/resources"); }
  // Tests write only to this copy, so the checked-in database stays unchanged. Overwriting starts
  // each test from fresh contents.
  static fs::path copyOfDatabase(const std::string& folder) {
    const fs::path dir = fs::path(lqtest::sandboxRoot()) / folder;
    fs::create_directories(dir);
    fs::copy_file(fs::path(LACQUER_SOURCE_DIR) / "resources/city/City.s3db", dir / "City.s3db",
                  fs::copy_options::overwrite_existing);
    return dir / "City.s3db";
  }
  // Returns nothing because the ASSERT macros can only leave a void function.
  static void run(const fs::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(handle);
  }
};

TEST_F(CityDatabase, ListsAProvincesPlacesInOrderAndNothingForAnUnknownCode) {
  auto reader = kit::make<sqlService>();
  auto rows = reader->getCityListByProvinceCode("440000");
  ASSERT_TRUE(rows);
  std::vector<std::string> codes;
  for (const auto& row : *rows) codes.push_back(row.at("sCode"));
  // The database and the parsed dictionary must list the same cities in the same order.
  std::vector<std::string> expected;
  for (const auto& [key, city] : VZCityParse::sharedInstance()->CNDict()["level1"]["440000"]["level2"].items())
    expected.push_back(key);
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(rows->front().at("sName"), "广州市");
  // The quote and the SQL words must be matched as a plain value; as part of the statement they
  // could select rows.
  auto none = reader->getCityListByProvinceCode("' OR 1=1 --");
  ASSERT_TRUE(none) << "an unknown code is an empty list";
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(reader->database(), nullptr) << "closed after the query";
}

TEST_F(CityDatabase, FailuresAreEmptyNothingOrNo) {
  auto reader = kit::make<sqlService>();
  // No connection open: creating the scratch table fails.
  EXPECT_FALSE(reader->createTestList(nullptr));

  // A database without the city table: the query cannot be prepared.
  const fs::path bare = fs::path(lqtest::sandboxRoot()) / "bare" / "City.s3db";
  fs::create_directories(bare.parent_path());
  // SQLite creates the missing file on opening, so only the folder had to be made first.
  run(bare, "CREATE TABLE other(x);");
  kit::Bundle::setResourcePathForTests(bare.parent_path().string());
  // A failed query gives a null pointer, while a missing database, checked next, gives an empty
  // list; callers can tell the two apart.
  EXPECT_FALSE(reader->getCityListByProvinceCode("440000"));

  // No database at all: an empty list.
  kit::Bundle::setResourcePathForTests((fs::path(lqtest::sandboxRoot()) / "nothing").string());
  auto rows = reader->getCityListByProvinceCode("440000");
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->empty());
  sqlTestList row;
  EXPECT_FALSE(reader->insertTestList(row));
}

TEST_F(CityDatabase, AnInsertIsDoneOnlyWhenWritten) {
  sqlTestList row;
  row.sqlID = 7;
  row.sqlText = "测试";
  // A writable database with the scratch table.
  auto writable = kit::make<sqlService>();
  writable->setWritableDatabaseForTests(copyOfDatabase("writable").string());
  // Opened explicitly because createTestList works on the connection it is handed.
  ASSERT_TRUE(writable->openDB());
  EXPECT_TRUE(writable->createTestList(writable->database()));
  EXPECT_TRUE(writable->insertTestList(row));

  // The resource itself is opened read-only: the same insert is refused.
  const fs::path resource = copyOfDatabase("resource");
  // The table is made beforehand through plain SQLite, so the insert below cannot fail merely
  // because the table is absent.
  run(resource, "CREATE TABLE testTable(ID INTEGER PRIMARY KEY AUTOINCREMENT, testID int,testValue text);");
  kit::Bundle::setResourcePathForTests(resource.parent_path().string());
  auto reader = kit::make<sqlService>();
  EXPECT_FALSE(reader->insertTestList(row));
}

// ---- The checked-in city files ----

TEST(CityFiles, InvariantsHoldAndEveryCityIsFoundByNameIdAndInitial) {
  auto table = VZCityParse::sharedInstance();
  const auto& country = table->CNDict();
  const auto& level1 = country["level1"];
  // Holds each city id once across all provinces. The size checks below therefore also catch an id
  // that appears under two provinces, since the set would be smaller than the city list.
  std::set<std::string> level2Keys;
  for (const auto& key : country["level1_order"]) {
    // Must come before the lookup: reading a missing key from a constant JSON object is undefined.
    ASSERT_TRUE(level1.contains(key.get<std::string>())) << key;
    for (const auto& [id, city] : level1[key.get<std::string>()]["level2"].items()) {
      level2Keys.insert(id);
      EXPECT_EQ(table->code_city().at(id), city["alternatenames"]["locale"].get<std::string>()) << id;
    }
  }
  for (const auto& [name, id] : table->city_code()) EXPECT_TRUE(level2Keys.count(id)) << name << " " << id;
  EXPECT_EQ(table->code_city().size(), level2Keys.size());
  ASSERT_TRUE(table->getItemWithCityName(std::string("北京")));

  ASSERT_EQ(table->citys().size(), level2Keys.size());
  for (const auto& city : table->citys()) {
    const std::string name = city->cityName.value_or("");
    auto byName = table->getItemWithCityName(name);
    ASSERT_TRUE(byName) << name;
    EXPECT_EQ(byName->geo_id, city->geo_id) << name;
    // Compares pointers, so the lookup by id has to return the very record in the list, while the
    // lookup by name is compared by id.
    EXPECT_EQ(table->getItemWithGeo_id(city->geo_id.value_or("")), city) << name;
    const std::u16string units = kit::text::toUtf16(name);
    ASSERT_FALSE(units.empty());
    // The initial is worked out again from the name's first UTF-16 unit and must equal the first
    // letter of the stored pinyin.
    EXPECT_EQ(city->cityPingYin.value_or("?").front(), hanziPinyinInitial(units.front())) << name;
  }
}

}  // namespace
