/*
 * Drives the shop position picker and the shop map with scripted geocoding, long presses and
 * button actions, then reads the screens, the delegate's notes, the logged calls and the opened
 * maps. In the picker, an own-position fix and a pressed pin fill the same address fields, but
 * once a pin is down its place stays the reported one. Confirming hands that address to the page
 * and closes the screen only after a pin. An answer has to be scripted before the action that asks
 * for it, and the clock must move before tips, map moves and callouts are judged.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "LocationScreenFixture.h"
#include "amap/MAMapView.h"
#include "common/SDKCallLog.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/location/MapItem.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "location/VZShopLocationController.h"
#include "location/VZShopMapViewController.h"
#include "support/TestEnvironment.h"

namespace {

using Kind = AMapSearchAPI::Kind;
using loctest::places;

// The web page container's part: writes down what the picker reports.
struct Page : VZShopLocationDelegate {
  // Calls are kept in order as text. A dash marks an absent name, so it differs from an empty one;
  // coordinates are not recorded.
  std::vector<std::string> told;
  void getAddress(const std::string& address, VZCoordinate, const std::optional<std::string>& p,
                  const std::optional<std::string>& c, const std::optional<std::string>& d) override {
    told.push_back("address " + address + " " + p.value_or("-") + "/" + c.value_or("-") + "/" + d.value_or("-"));
  }
  bool touchUp(VZCoordinate, const std::optional<std::string>& p, const std::optional<std::string>& c,
               const std::optional<std::string>& d) override {
    told.push_back("touchUp " + p.value_or("-") + "/" + c.value_or("-") + "/" + d.value_or("-"));
    return true;
  }
};

// Compares pixels, not names. A missing image on either side counts as different, and the sizes
// are compared first because the norm needs equal ones; a largest difference of 0 means identical
// pictures.
bool sameImage(const kit::ImagePtr& a, const std::string& name) {
  auto b = kit::Image::imageNamed(name);
  if (!a || !b) return false;
  const cv::Mat &x = kit::matOf(*a), &y = kit::matOf(*b);
  return x.size() == y.size() && cv::norm(x, y, cv::NORM_INF) == 0;
}

class ShopPositionPicker : public loctest::LocationScreenTest {
 protected:
  void SetUp() override {
    LocationScreenTest::SetUp();
    auto root = kit::make<VZBaseVC>();
    root->initWithShowBackButton(false);
    show(root);
    picker = kit::make<VZShopLocationController>();
    picker->initWithShowBackButton(true);
    // The page is set before the push, so the picker has it from its first appearance.
    picker->setDelegate(page);
    nav->pushViewController(picker, false);
    settle();
  }
  // The tip is searched for by tag in the window. An empty string means that no tip is showing.
  std::string tip() const {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  // Five seconds outlast a tip, so the next tip read belongs to the next action.
  void clearTip() {
    lqtest::clock().advance(5);
    settle();
  }
  // A long press at a point of the screen's view; the pin's place answers `answer`.
  VZCoordinate pressAt(kit::Point point, AMapSearchAnswer answer) {
    clearTip();
    // Worked out before the press, while the map still stands as the press will find it.
    const VZCoordinate expected = picker->mapView()->convertPointToCoordinate(point, picker->view().get());
    AMapSearchAPI::scriptForTests(Kind::ReGeocode, std::move(answer));
    kit::input::longPress(picker->view()->convertPoint(point, nullptr), 1.0, window);
    settle();
    return expected;
  }
  // An own-position fix: the location model's names, then the screen's own address, answer `answer`.
  static void ownFix(kit::LocationCoordinate2D where, const AMapSearchAnswer& answer) {
    // This queues the first of two equal answers; fixAt queues the second.
    AMapSearchAPI::scriptForTests(Kind::ReGeocode, answer);
    fixAt(where, answer);
  }
  // Only point annotations count, so annotations of other kinds on the map do not change the
  // number.
  size_t pins() const {
    size_t n = 0;
    for (const auto& a : picker->mapView()->annotations())
      n += std::dynamic_pointer_cast<MAPointAnnotation>(a) != nullptr;
    return n;
  }
  std::string buttonTitle() const { return picker->selectedBtn()->titleForState(kit::ControlStateNormal).value_or(""); }

  std::shared_ptr<Page> page = std::make_shared<Page>();
  std::shared_ptr<VZShopLocationController> picker;
};

TEST_F(ShopPositionPicker, ALongPressDropsTheOnePinAndNamesItsPlace) {
  EXPECT_EQ(picker->title(), "标注店铺位置");
  EXPECT_EQ(tip(), "长按地图标记店铺的位置");
  // With no pin yet, the fix supplies the address, the button's title and the reported coordinate.
  ownFix({22.54, 113.93}, AMapSearchAnswer::result(places("广东省", "深圳市", "南山区", "南山某路")));
  EXPECT_EQ(picker->formattedAddress(), "南山某路");
  EXPECT_EQ(buttonTitle(), "南山区");
  EXPECT_DOUBLE_EQ(picker->coordinate().latitude, 22.54);

  // The city is left blank here and in the next answer, to reach the case where the province takes
  // its place.
  const VZCoordinate first = pressAt({100, 300}, AMapSearchAnswer::result(places("广东省", "", "福田区", "福田某路")));
  const VZCoordinate second = pressAt({200, 400}, AMapSearchAnswer::result(places("广东省", "", "罗湖区", "罗湖某路")));
  EXPECT_EQ(pins(), 1u) << "a second press replaces the pin";
  // Makes sure the two presses really differ; otherwise the next checks could not tell which pin
  // was kept.
  EXPECT_NE(first.latitude, second.latitude);
  EXPECT_DOUBLE_EQ(picker->coordinate().latitude, second.latitude);
  EXPECT_DOUBLE_EQ(picker->coordinate().longitude, second.longitude);
  EXPECT_TRUE(picker->isSelectedAddress());
  EXPECT_EQ(picker->longPrePoint()->title(), "选择的位置");
  EXPECT_EQ(picker->longPrePoint()->subtitle(), "罗湖某路");
  EXPECT_EQ(picker->city(), "广东省") << "a blank city takes the province";
  EXPECT_EQ(picker->district(), "罗湖区");
  EXPECT_EQ(buttonTitle(), "罗湖区");
  auto sent = AMapSearchAPI::sentForTests();
  // The newest request is last; the cast gives null if it was not a reverse-geocoding one.
  auto last = std::dynamic_pointer_cast<const AMapReGeocodeSearchRequest>(sent.back());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->radius, 100);

  // A later own-position fix moves the map home but leaves the pin's place the reported one.
  ownFix({23.1, 113.3}, AMapSearchAnswer::result(places("广东省", "广州市", "天河区", "天河某路")));
  // Two positions are kept apart: the current location follows each fix, while the reported
  // coordinate stays with the pin.
  EXPECT_DOUBLE_EQ(picker->currentLocation().latitude, 23.1);
  EXPECT_DOUBLE_EQ(picker->coordinate().latitude, second.latitude);
  EXPECT_EQ(picker->formattedAddress(), "罗湖某路");
  EXPECT_EQ(picker->district(), "罗湖区");
  EXPECT_EQ(buttonTitle(), "罗湖区");
  // The map's move takes time, so its centre is read a second later.
  lqtest::clock().advance(1);
  EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 23.1, 1e-6);
}

TEST_F(ShopPositionPicker, ConfirmationAnswersThePageAndClosesOnlyAfterAPin) {
  // Nothing has been located or pressed, so there is no address: the page is not called and only a
  // tip appears.
  picker->OkBtnAction();
  EXPECT_EQ(tip(), "解析的详细地址为空，请重新定位");
  EXPECT_TRUE(page->told.empty());
  clearTip();

  ownFix({22.54, 113.93}, AMapSearchAnswer::result(places("广东省", "深圳市", "南山区", "南山某路")));
  picker->OkBtnAction();
  // An own position is enough for the address call, which carries the full names, but without a
  // pin the second call does not follow.
  EXPECT_EQ(page->told, std::vector<std::string>{"address 南山某路 广东省/深圳市/南山区"});
  EXPECT_EQ(tip(), "你还没有选择店铺地址");
  EXPECT_EQ(nav->topViewController(), picker) << "no pin: the screen stays";
  clearTip();

  // Drops the earlier note, so the list below holds only the calls of this confirmation.
  page->told.clear();
  pressAt({150, 300}, AMapSearchAnswer::result(places("广东省", "深圳市", "宝安区", "宝安某路")));
  picker->OkBtnAction();
  // The address call comes first, with full names; touchUp follows with the endings cut,
  // 广东省/深圳市/宝安区 becoming 广东/深圳/宝安.
  EXPECT_EQ(page->told, (std::vector<std::string>{"address 宝安某路 广东省/深圳市/宝安区", "touchUp 广东/深圳/宝安"}));
  // Confirming uses up the selection.
  EXPECT_FALSE(picker->isSelectedAddress());
  EXPECT_EQ(picker->province(), "广东") << "the kept names are shortened";
  // Closing is not immediate, so the top screen is looked at only after a second.
  lqtest::clock().advance(1);
  settle();
  EXPECT_NE(nav->topViewController(), picker);
}

TEST_F(ShopPositionPicker, AChosenPlaceMovesTheMapOrTellsItFailed) {
  auto found = std::make_shared<AMapGeocodeSearchResponse>();
  found->geocodes.push_back({"深圳市南山区", AMapGeoPoint{22.53, 113.92}});
  AMapSearchAPI::scriptForTests(Kind::Geocode, AMapSearchAnswer::result(found));
  picker->onCitySelect("广东省", "深圳市", "南山区");
  settle();
  auto sent = std::dynamic_pointer_cast<const AMapGeocodeSearchRequest>(AMapSearchAPI::sentForTests().back());
  ASSERT_TRUE(sent);
  // The search text is city and district joined, 深圳市 and 南山区, without the province.
  EXPECT_EQ(sent->address, "深圳市南山区");
  EXPECT_EQ(buttonTitle(), "南山区");
  lqtest::clock().advance(1);
  EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 22.53, 1e-6);
  EXPECT_FALSE(picker->isSelectedAddress()) << "no pin is dropped";

  // An answer with no places counts as a failure: the tip appears and the map stays at 22.53.
  AMapSearchAPI::scriptForTests(Kind::Geocode, AMapSearchAnswer::result(std::make_shared<AMapGeocodeSearchResponse>()));
  picker->onCitySelect("广东省", "广州市", "无此区");
  settle();
  EXPECT_EQ(tip(), "亲，更换地理位置失败！");
  EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 22.53, 1e-6);
}

// On the desktop the map's search answers from the places it knows: a district picked from the
// lists moves the map to its centre, and a pin dropped there is named by its district.
TEST_F(ShopPositionPicker, OnTheDesktopAPickedDistrictMovesTheMapAndAPinIsNamedByIt) {
  // From here the search answers by itself, so no answer is scripted for the choice or for the
  // press.
  AMapSearchAPI::useDeskAnswers();
  clearTip();
  picker->onCitySelect("上海市", "上海市", "长宁区");
  settle();
  lqtest::clock().advance(1);
  EXPECT_NE(tip(), "亲，更换地理位置失败！");
  EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 31.2204, 1e-3);
  EXPECT_NEAR(picker->mapView()->centerCoordinate().longitude, 121.4244, 1e-3);
  // Presses the middle of the map, where the chosen district now lies. No position fix is given,
  // so the names checked below can come only from the choice or the pin.
  kit::input::longPress(picker->view()->convertPoint(picker->mapView()->center(), nullptr), 1.0, window);
  settle();
  EXPECT_EQ(picker->district(), "长宁区");
  EXPECT_EQ(picker->city(), "上海市");
  EXPECT_EQ(buttonTitle(), "长宁区");
}

TEST_F(ShopPositionPicker, ZoomButtonsShowTheirOffImagesAtTheEnds) {
  auto map = picker->mapView();
  // One level above the minimum, so a single step lands exactly on the limit.
  map->setZoomLevel(map->minZoomLevel() + 1);
  picker->mapZoomOut();
  EXPECT_EQ(map->zoomLevel(), map->minZoomLevel());
  EXPECT_TRUE(sameImage(picker->outButton()->imageForState(kit::ControlStateNormal), "3tagMapZoomOutOff@2x"));
  // Only the button that has reached its limit changes; the other keeps its normal image.
  EXPECT_TRUE(sameImage(picker->inButton()->imageForState(kit::ControlStateNormal), "3tagMapZoomIn@2x"));
  // Leaving the limit brings the normal image back.
  picker->mapZoomIn();
  EXPECT_TRUE(sameImage(picker->outButton()->imageForState(kit::ControlStateNormal), "3tagMapZoomOut@2x"));
  // The same check from the other end, one step below the maximum.
  map->setZoomLevel(map->maxZoomLevel() - 1);
  picker->mapZoomIn();
  EXPECT_EQ(map->zoomLevel(), map->maxZoomLevel());
  EXPECT_TRUE(sameImage(picker->inButton()->imageForState(kit::ControlStateNormal), "3tagMapZoomInOff@2x"));
}

TEST_F(ShopPositionPicker, PageNamesAndTheBarButtonFollowAppearance) {
  EXPECT_FALSE(picker->selectedBtn()->isHidden());
  nav->popViewControllerAnimated(false);
  settle();
  // The fixture still holds the picker after the pop, so its button can be examined. It must be
  // hidden when the screen goes.
  EXPECT_TRUE(picker->selectedBtn()->isHidden());
  std::vector<std::string> pages;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    if (call.operation.find("LogPageView") != std::string::npos) pages.push_back(call.arguments.at(0));
  EXPECT_EQ(pages, (std::vector<std::string>{"进入添加店铺地址地图页面", "离开添加店铺地址地图页面"}));
}

// ---- The shop map ----

class ShopMap : public loctest::LocationScreenTest {
 protected:
  void open() {
    auto root = kit::make<VZBaseVC>();
    root->initWithShowBackButton(false);
    show(root);
    map = kit::make<VZShopMapViewController>();
    map->initWithTitle("甲漆坊旗舰店", "121.473700", "31.230400");
    // Set before the push, because the pin takes its subtitle from it.
    map->setShopAddress("上海市黄浦区某路8号");
    nav->pushViewController(map, false);
    settle();
  }
  std::shared_ptr<VZShopMapViewController> map;
};

TEST_F(ShopMap, ThePinsCalloutOpensATenthOfASecondAfterItsView) {
  open();
  EXPECT_EQ(map->title(), "甲漆坊旗舰店");
  auto pin = map->shopAnnotation();
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->title(), "甲漆坊旗舰店");
  EXPECT_EQ(pin->subtitle(), "上海市黄浦区某路8号");
  EXPECT_NEAR(pin->coordinate().latitude, 31.2304, 1e-5);
  // Layout gives the pin its view, and the callout's delay runs from there.
  map->view()->layoutIfNeeded();
  auto view = map->mapView()->viewForAnnotation(pin);
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->isSelected());
  // Half of the delay has passed here; with the next step the total is 0.11 seconds, just over the
  // tenth.
  lqtest::clock().advance(0.05);
  EXPECT_FALSE(view->isSelected());
  lqtest::clock().advance(0.06);
  settle();
  EXPECT_TRUE(view->isSelected());
  EXPECT_TRUE(view->calloutView());
}

// The map opens on the shop and stays there when the person's position arrives, 11 km away: her
// place is shown where it falls.
TEST_F(ShopMap, OpensOnTheShopWhereverThePersonIs) {
  open();
  // The latitude differs from the shop's by 0.1 degree, and a degree is about 111 km, hence the 11
  // km.
  fixAt({31.3304, 121.4737}, AMapSearchAnswer::result(places("上海", "上海市", "宝山区", "某路")));
  lqtest::clock().advance(1);
  settle();
  // The map has had a second to move if it were going to, so an unchanged centre shows that it
  // does not follow the person.
  EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, 31.2304, 1e-5);
  EXPECT_NEAR(map->mapView()->centerCoordinate().longitude, 121.4737, 1e-5);
  ASSERT_TRUE(map->mapView()->userLocation()->location()) << "the person's place is known";
  EXPECT_NEAR(map->mapView()->userLocation()->coordinate().latitude, 31.3304, 1e-5);
}

TEST_F(ShopMap, NavigationHandsADrivingRouteToTheMapsOrTheWebBelowSystemSix) {
  open();
  ASSERT_TRUE(map->rightBtn());
  EXPECT_EQ(map->rightBtn()->titleForState(kit::ControlStateNormal), "导航");
  // Goes through the button's own event, so its connection to the action is tested too.
  map->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto opened = kit::MapItem::openedForTests();
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(opened[0].items.size(), 2u);
  // The route starts at the current location and ends at the shop, so the order of the two items
  // matters.
  EXPECT_TRUE(opened[0].items[0]->isCurrentLocation());
  EXPECT_EQ(opened[0].items[1]->name(), "甲漆坊旗舰店");
  EXPECT_DOUBLE_EQ(opened[0].items[1]->placemark()->coordinate().longitude, 121.4737);
  EXPECT_EQ(opened[0].launchOptions,
            (kit::LaunchOptions{{kit::kLaunchOptionsDirectionsModeKey, kit::kLaunchOptionsDirectionsModeDriving},
                                {kit::kLaunchOptionsShowsTrafficKey, "YES"}}));

  // A version below 6 switches the same action to a web address on the host set next.
  kit::Device::current().setSystemVersionForTests("5.1");
  kit::Settings::shared().setForTests("web_maps_host", "https://maps.example.test");
  map->rightBtnAction();
  const auto& urls = kit::Application::sharedApplication().openedURLsForTests();
  ASSERT_FALSE(urls.empty());
  // A search limited to position 0 is a prefix test; the start coordinates after it are left open.
  EXPECT_EQ(urls.back().rfind("https://maps.example.test/maps?saddr=", 0), 0u) << urls.back();
  // The web address puts latitude before longitude, the reverse of the order in which the screen
  // was given them.
  EXPECT_NE(urls.back().find("&daddr=31.230400,121.473700&dirfl=d"), std::string::npos) << urls.back();

  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(map->rightBtn()->isHidden()) << "hidden, not removed, with the screen gone";
  std::vector<std::string> pages;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    pages.push_back(call.operation + " " + (call.arguments.empty() ? "" : call.arguments[0]));
  // The list is compared whole, so the event, the page's start and its end must each be logged
  // once and in this order.
  EXPECT_EQ(pages, (std::vector<std::string>{"event entermapaddresspage", "beginLogPageView 进入地址地图页面",
                                             "endLogPageView 离开地址地图页面"}));
}

}  // namespace
