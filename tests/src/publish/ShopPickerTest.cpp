// The shop picker of a new post, opened from the publish page as a person does, with shops from
// the loopback service and the position from the location model.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "PublishScreenFixture.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/location/LocationManager.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "location/VZSelectCityViewController.h"
#include "publish/VZPostNewController.h"
#include "publish/VZPostSearchVC.h"
#include "service/location/VZLocationModel.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/ScreenCheck.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/location/VZStoreLeftView.h"
#include "ui/shop/VZShopTableCell.h"

namespace {

using nlohmann::json;

// Coordinates are strings here while the counts are numbers. All shops share one place, close to
// the position that knowPosition() sets.
json shopJson(int64_t id) {
  return {{"id", id},
          {"store_name", "美甲店" + std::to_string(id)},
          {"store_latitude", "31.2310"},
          {"store_longitude", "121.4740"},
          {"store_area", "静安区"},
          {"post_num", id},
          {"order_num", 2}};
}

// Ids run on from `first`, so shops(1, 12) answers with 1 to 12 in that order, and row r starts
// out as shop r + 1.
std::string shops(int first, int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i) list.push_back(shopJson(first + i));
  return json{{"code", "1"}, {"msg", ""}, {"content", list}}.dump();
}

class ShopPicker : public publishtest::PublishScreenTest {
 protected:
  void SetUp() override {
    PublishScreenTest::SetUp();
    kit::LocationDevice::setAuthorizationStatusForTests(kit::LocationAuthorizationStatus::AuthorizedWhenInUse);
    service.onJson("mapi/get_store_distance", shops(1, 12));
  }
  // Has to run before the picker opens. With a position in the model the picker asks for nearby
  // shops at once; without one it starts by locating.
  static void knowPosition() {
    auto model = VZLocationModel::shareIntance();
    auto where = kit::make<kit::Location>();
    where->initWithLatitude(31.2304, 121.4737);
    model->setUserLocation(where);
    model->setCity("上海");
    model->setProvince("上海");
  }
  // Opens the picker from the page and waits for `rows` rows.
  void openPicker(size_t rows = 12) {
    // With `rows` 0 the wait is skipped, for a picker that gets no list.
    page->selectStoreArea();
    lqtest::clock().advance(1);
    picker = page->searchShopVC();
    ASSERT_TRUE(picker);
    if (rows) {
      ASSERT_TRUE(lqtest::runUntil([&] { return picker->dataArray().size() == rows; }, 10));
    }
  }
  std::vector<int64_t> ids() const {
    std::vector<int64_t> out;
    for (const auto& shop : picker->dataArray()) out.push_back(shop->store_id.value_or(-1));
    return out;
  }
  std::shared_ptr<VZShopTableCell> row(int64_t r) {
    // Cells exist only after layout, so it is forced before the cell is asked for.
    picker->tableView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<VZShopTableCell>(picker->tableView()->cellForRowAtIndexPath({0, r}));
  }
  bool checked(int64_t r) {
    auto cell = row(r);
    EXPECT_TRUE(cell) << "row " << r;
    if (!cell) return false;
    // The check mark and the arrow share a role: exactly one of them may be visible, which is
    // verified each time a row is read.
    EXPECT_NE(cell->okImageView()->isHidden(), cell->arrowImageView()->isHidden()) << "row " << r;
    return !cell->okImageView()->isHidden();
  }
  static std::string geoOf(const std::string& city) {
    auto item = VZCityParse::sharedInstance()->getItemWithCityName(city);
    return item && item->geo_id ? *item->geo_id : "";
  }
  // `count` is the total of searches so far. The extra 0.2 gives a surplus request or a late
  // answer time to show up.
  void waitForSearch(size_t count) {
    ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/search") >= count; }, 10));
    lqtest::runUntil([] { return false; }, 0.2);
  }

  std::shared_ptr<VZPostSearchVC> picker;
};

TEST_F(ShopPicker, AKnownPositionAsksForNearbyShopsAtOnceWithThePostsShopFirst) {
  knowPosition();
  openPage("6", "老店");
  openPicker();
  auto sent = requestsTo("mapi/get_store_distance");
  ASSERT_EQ(sent.size(), 1u);
  const std::pair<const char*, std::string> fields[] = {
      {"province", "上海"},        {"city", "上海"},    {"geoID", geoOf("上海")}, {"latitude", "31.230400"},
      {"longitude", "121.473700"}, {"store_type", "0"}, {"page_size", "12"},      {"page_index", "0"}};
  for (const auto& [name, value] : fields) EXPECT_EQ(sent[0].field(name), value) << name;
  // Shop 6 trades places with shop 1, which lands in row 5; the other rows keep the service's
  // order.
  EXPECT_EQ(ids(), (std::vector<int64_t>{6, 2, 3, 4, 5, 1, 7, 8, 9, 10, 11, 12})) << "swapped with row 0";
  EXPECT_TRUE(checked(0));
  EXPECT_FALSE(checked(5));
  EXPECT_EQ(picker->leftView()->placeLabel()->text(), "上海");
  // The shop lies 0.0006 degrees north and 0.0003 east of the position, roughly 70 metres.
  const std::string distance = row(1)->lblStoreDistance()->text();
  EXPECT_TRUE(distance.size() > 1 && distance.back() == 'm' && distance.find("km") == std::string::npos)
      << distance << ": metres from the position, under a kilometre";
}

// The post's shop 99 is not among the 12 that the service sends, so it is built from the
// remembered record and put in front, making 13 rows. Nothing is swapped out in this case.
TEST_F(ShopPicker, TheRememberedShopIsInsertedWhenTheListLacksIt) {
  knowPosition();
  GlobalDataModel::sharedInstance()->setLast_storeDic(
      std::make_shared<const json>(json{{"store_id", 99}, {"store_name", "老店"}}));
  openPage("99", "老店");
  openPicker(13);
  EXPECT_EQ(ids().front(), 99);
  EXPECT_EQ(row(0)->lblStoreName()->text(), "老店");
  EXPECT_TRUE(checked(0));
}

TEST_F(ShopPicker, PickingReportsTheShopAndAReopenedPickerShowsItFirstWithoutAsking) {
  knowPosition();
  openPage();
  openPicker();
  // Rows count from zero and no shop was chosen before, so row 3 is shop 4. The page then holds
  // its id as a string.
  picker->tableView()->tapRowForTests({0, 3});
  lqtest::clock().advance(1);
  EXPECT_EQ(page->store_id(), "4");
  EXPECT_EQ(page->store_name(), "美甲店4");
  EXPECT_FALSE(picker->view()->window()) << "closed";
  EXPECT_EQ(ids().front(), 4);

  // Leftover text is planted to show that reopening clears the search field.
  picker->searchBar()->setText("上次的");
  page->selectStoreArea();
  lqtest::clock().advance(1);
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(requestsTo("mapi/get_store_distance").size(), 1u) << "a second showing sends nothing";
  EXPECT_EQ(picker->searchBar()->text(), "");
  EXPECT_TRUE(checked(0));

  // Un-picking: the arrow comes back, the remembered shop goes, and leaving tells the page.
  picker->tableView()->tapRowForTests({0, 0});
  lqtest::clock().advance(1);
  EXPECT_FALSE(checked(0));
  EXPECT_FALSE(GlobalDataModel::sharedInstance()->last_storeDic());
  EXPECT_TRUE(picker->view()->window()) << "an un-pick keeps the page open";
  // The un-pick has only changed the picker and the remembered shop; the page hears of it on the
  // way out.
  picker->goBack();
  lqtest::clock().advance(1);
  EXPECT_FALSE(page->store_id());
  EXPECT_FALSE(page->store_name());
}

TEST_F(ShopPicker, BackWithoutPickingKeepsThePostsShop) {
  knowPosition();
  openPage("6", "老店");
  openPicker();
  picker->goBack();
  lqtest::clock().advance(1);
  EXPECT_FALSE(picker->view()->window());
  EXPECT_EQ(page->store_id(), "6");
  // The service calls shop 6 by another name, so the old name surviving shows that going back
  // reports nothing to the page.
  EXPECT_EQ(page->store_name(), "老店");
}

TEST_F(ShopPicker, SearchesNeedATextButACitySwitchSendsWhatIsTyped) {
  knowPosition();
  openPage();
  openPicker();
  service.onJson("mapi/search",
                 json{{"code", "1"}, {"content", {{"pool", "store"}, {"sqs", {shopJson(40), shopJson(41)}}}}}.dump());
  // With an empty field the search button stops at a tip. A change of city below skips that check
  // and sends the empty text.
  picker->searchBarSearchButtonClicked(*picker->searchBar());
  EXPECT_EQ(tip(), "请输入搜索内容");
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("/mapi/search"), 0u);

  picker->searchBar()->setText("指甲");
  picker->searchBarSearchButtonClicked(*picker->searchBar());
  waitForSearch(1);
  auto sent = requestsTo("mapi/search")[0];
  const std::pair<const char*, std::string> fields[] = {
      {"pool", "store"},         {"search_key", "指甲"}, {"city", "上海"},    {"geoID", geoOf("上海")},
      {"latitude", "31.230400"}, {"page_size", "50"},    {"store_type", "0"}, {"page_index", "0"}};
  for (const auto& [name, value] : fields) EXPECT_EQ(sent.field(name), value) << name;
  // The nearby request names a province, but the search goes by city and geoID only.
  EXPECT_FALSE(sent.hasField("province"));
  ASSERT_TRUE(lqtest::runUntil([&] { return ids() == std::vector<int64_t>{40, 41}; }));

  // A city chosen: the search runs again in that city with the text as it stands, even empty.
  auto hangzhou = VZCityParse::sharedInstance()->getItemWithCityName(std::string("杭州"));
  ASSERT_TRUE(hangzhou);
  // The field is emptied before the city changes, so the second request must carry search_key as
  // an empty value and not leave it out.
  picker->searchBar()->setText("");
  service.onJson("mapi/search", json{{"code", "1"}, {"content", {{"pool", "store"}, {"sqs", json::array()}}}}.dump());
  picker->selectedCity(1, hangzhou);
  waitForSearch(2);
  sent = requestsTo("mapi/search")[1];
  EXPECT_TRUE(sent.hasField("search_key"));
  EXPECT_EQ(sent.field("search_key"), "");
  // City and position part ways here: the search runs in the chosen city while the coordinates
  // remain those of the person.
  EXPECT_EQ(sent.field("city"), "杭州");
  EXPECT_EQ(sent.field("latitude"), "31.230400") << "the position stays";
  ASSERT_TRUE(lqtest::runUntil([&] { return picker->dataArray().empty(); }));
  EXPECT_EQ(picker->emptyLabel()->text(), "没有搜索到店铺哦！");
  EXPECT_EQ(picker->leftView()->placeLabel()->text(), hangzhou->noHufName().value_or(""));
}

TEST_F(ShopPicker, LocationFailuresTellThePersonOnlyWhenThePickerIsOnTop) {
  openPage();
  openPicker(0);
  // With no position known, the picker registers itself with the location model, which is how the
  // failure reaches it.
  EXPECT_EQ(VZLocationModel::shareIntance()->delegate().get(), static_cast<locationDelegate*>(picker.get()));
  kit::LocationDevice::failForTests(1);
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(tip(), "定位失败,请在设置-隐私-定位服务中打开甲漆坊");
  EXPECT_FALSE(isLoadingViewExists(*picker)) << "the locating message goes";
  EXPECT_TRUE(picker->dataArray().empty());
  // The first tip has to be gone by the end, or the check for an empty tip could not tell old from
  // new.
  lqtest::clock().advance(2);

  service.onJson("mapi/get_served_cities", R"({"code":"1","msg":"","content":["上海_310100"]})");
  picker->onSelectCityClick();
  lqtest::clock().advance(1);
  ASSERT_NE(picker->navigationController()->visibleViewController(), picker) << "the chooser is up";
  kit::LocationDevice::failForTests(1);
  lqtest::runUntil([] { return false; }, 0.2);
  // The handler is also called directly, so the check holds even if the device's failure is not
  // passed on to the picker.
  picker->onGetUserLocationFailed(kit::Error{"kCLErrorDomain", 1});
  EXPECT_EQ(tip(), "") << "the city chooser is on top";
}

TEST_F(ShopPicker, ShopRowsShowTheDistanceInTheirMode) {
  knowPosition();
  auto cell = kit::make<VZShopTableCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Subtitle, "cells");
  struct Row {
    // True measures from the known position to the shop's coordinates; false takes the record's
    // own `distance`, as a number or as numeric text. Under 1000 the text is in metres, above it
    // in kilometres with one decimal: 0.03 degrees of longitude at this latitude is about 2856
    // metres, shown as "2.9km". Missing coordinates or unreadable text leave the label empty.
    bool measured;
    json record;
    std::string text;
  } rows[] = {
      {true, {{"store_latitude", "31.2304"}, {"store_longitude", "121.4787"}}, "476m"},
      {true, {{"store_latitude", "31.2304"}, {"store_longitude", "121.5037"}}, "2.9km"},
      {true, {{"store_latitude", "31.2304"}}, ""},
      {false, {{"distance", 42.5}}, "42.5m"},
      {false, {{"distance", "2500"}}, "2.5km"},
      {false, {{"distance", "far"}}, ""},
  };
  for (const Row& row : rows) {
    cell->prepareForReuse();  // a measured row without both coordinates keeps what it showed
    cell->setIsRecommend(row.measured);
    auto shop = lq::modelByName<VZShopProfileItem>(row.record);
    cell->setCellData(shop);
    EXPECT_EQ(cell->lblStoreDistance()->text(), row.text) << row.record.dump();
  }
}

TEST_F(ShopPicker, DrawnPickerReadsWell) {
  knowPosition();
  openPage("6", "老店");
  openPicker();
  lqtest::clock().advance(1);
  // Layout is completed first, so that the picture and the readability check see the rows in their
  // final places.
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-publish-shop-picker.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"店铺", "店铺名/地点", "上海", "美甲店6", "美甲店2", "静安区"}));
}

}  // namespace
