/*
 * Draws the location screens in a key window and checks that the expected words can be read in the
 * picture. Each test puts a plain root in place, then presents, pushes or overlays what it draws.
 * Positions and geocoding answers are scripted, and the served cities come from the loopback
 * service. Work runs only when the run loop is drained and the test clock is moved, so those steps
 * come before a picture is taken.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LocationScreenFixture.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "location/VZSelectCityViewController.h"
#include "location/VZSelectLocationController.h"
#include "location/VZShopLocationController.h"
#include "location/VZShopMapViewController.h"
#include "service/records/VZHotCityItem.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "ui/location/VZStoreLeftView.h"
#include "ui/routes/VZLocationRoutes.h"

namespace {

using json = nlohmann::json;
using loctest::ok;
using loctest::places;

// The location screens as a person sees them at 375 x 667, from the loopback service.
class DrawnLocation : public loctest::LocationScreenTest {
 protected:
  std::shared_ptr<VZBaseVC> showRoot() {
    auto root = kit::make<VZBaseVC>();
    root->initWithShowBackButton(false);
    show(root);
    return root;
  }
  // Pending work is drained before layout, so views that it adds or fills are measured too.
  void draw(const std::string& name) {
    settle();
    window->layoutIfNeeded();
    // If the file cannot be written, the window is rendered in memory instead, so the check fails
    // only when both ways fail.
    EXPECT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-location-" + name + ".png") ||
                kit::Renderer::render(*window, 2));
  }
};

TEST_F(DrawnLocation, CityChoiceScreen) {
  service.onJson("mapi/get_served_cities", ok(json{"上海_310100", "杭州_330100", "北京_110100", "成都_510100"}));
  auto root = showRoot();
  auto presented = VZRoutes::selectCity(0, {});
  root->presentViewController(presented, false);
  auto screen = std::dynamic_pointer_cast<VZSelectCityViewController>(
      std::dynamic_pointer_cast<kit::NavigationController>(presented)->viewControllers().front());
  ASSERT_TRUE(screen);
  lqtest::clock().advance(0.2);
  // The reply comes over the loopback connection, so one drain may be too early; this waits until
  // all four cities scripted above have arrived.
  ASSERT_TRUE(lqtest::runUntil([&] { return screen->openCitys().size() == 4; }, 10));
  settle();
  screen->tableView()->layoutIfNeeded();
  fixAt({22.54, 113.93}, AMapSearchAnswer::result(places("广东省", "深圳市", "南山区")));
  // Group 2 is read next, so at least three groups must exist.
  ASSERT_GT(screen->nameData().size(), 2u);
  const std::string firstCity = screen->nameData()[2].front()->cityName.value_or("");
  draw("city-choice");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"选择城市", "GPS定位", "深圳", "已开通服务城市", "上海", "杭州", "成都",
                                              screen->titleData()[2], firstCity}));
}

TEST_F(DrawnLocation, ProvinceCityAndDistrictChooser) {
  auto root = showRoot();
  auto chooser = std::dynamic_pointer_cast<VZSelectLocationController>(VZRoutes::selectLocation(root, {}));
  nav->pushViewController(chooser, false);
  settle();
  fixAt({22.54, 113.93}, AMapSearchAnswer::result(places("广东省", "深圳市", "南山区")));
  // The fix alone leaves the automatic row with dashes between the names; rebuilding the row gives
  // the spaced form expected below.
  chooser->tableview()->reloadData();
  draw("place-chooser");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"选择城市", "自动选择", "广东 深圳 南山", "手动选择",
                                              chooser->proviceArray().front()->province.value_or("")}));
}

TEST_F(DrawnLocation, NavigationBarCityButton) {
  auto root = showRoot();
  auto button = kit::make<VZStoreLeftView>();
  button->initWithFrame({1, 2, 67, 40});
  button->setBackgroundColor(kit::Color::clearColor());
  button->placeLabel()->setText("上海");
  nav->navigationBar()->addSubview(button);
  draw("city-button");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"上海"}));
}

TEST_F(DrawnLocation, ShopPositionPickerWithAPin) {
  showRoot();
  auto picker = kit::make<VZShopLocationController>();
  picker->initWithShowBackButton(true);
  nav->pushViewController(picker, false);
  settle();
  // Lets the opening tip run out before the press.
  lqtest::clock().advance(5);
  AMapSearchAPI::scriptForTests(AMapSearchAPI::Kind::ReGeocode,
                                AMapSearchAnswer::result(places("广东省", "深圳市", "南山区", "深圳市南山区科技园")));
  // The point is given in the picker's view and converted to window coordinates, where the press
  // is delivered.
  kit::input::longPress(picker->view()->convertPoint({180, 300}, nullptr), 1.0, window);
  settle();
  lqtest::clock().advance(1);
  draw("shop-position");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"标注店铺位置", "南山区", "确定", "选择的位置", "深圳市南山区科技园"}));
}

TEST_F(DrawnLocation, ShopMapWithItsNavigationButton) {
  showRoot();
  auto map = kit::make<VZShopMapViewController>();
  // Longitude comes before latitude, both as text.
  map->initWithTitle("甲漆坊旗舰店", "121.473700", "31.230400");
  map->setShopAddress("上海市黄浦区某路8号");
  nav->pushViewController(map, false);
  settle();
  // The callout holding the address opens a tenth of a second after the pin's view, so one second
  // is enough.
  lqtest::clock().advance(1);
  draw("shop-map");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"甲漆坊旗舰店", "导航", "上海市黄浦区某路8号"}));
}

}  // namespace
