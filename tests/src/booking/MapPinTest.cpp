// The map pin page with the map and search stand-ins scripted: its four layouts, locating, the
// nearby search, keyword tips, the big map and what it hands back; and its two result lists.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "amap/AMapSearchAPI.h"
#include "amap/MAMapView.h"
#include "booking/VZMapSearchResultCell.h"
#include "booking/VZMapSearchResultDelegate.h"
#include "booking/VZMapSearchResultView.h"
#include "booking/VZOrderToHomeMarkLocationVC.h"
#include "booking/VZOrderToHomeMarkLocationVCDelegate.h"
#include "booking/VZSearchResultView.h"
#include "booking/VZShopLocationGeoView.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Renderer.h"
#include "kit/location/LocationManager.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "lq/views/KeyboardManager.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"

namespace {

using Kind = AMapSearchAPI::Kind;

// Collects each place handed back instead of keeping only the last, so a test can also see that a
// place came once or not at all.
struct Marked : VZOrderToHomeMarkLocationVCDelegate {
  struct Result {
    kit::LocationCoordinate2D where;
    std::string title, address;
  };
  std::vector<Result> results;
  void clicktOkMark(kit::LocationCoordinate2D where, const std::string& title, const std::string& address) override {
    results.push_back({where, title, address});
  }
};

// Derives the address from the name and fixes the longitude, so a place is told apart by name and
// latitude: poi("乙", 31.3) has the address "乙路1号".
AMapPOI poi(const std::string& name, double lat) {
  return {name, name + "路1号", {lat, 116.4}};
}

// A tip may come without a location; passing nullopt builds that case.
AMapTip tip(const std::string& name, std::optional<AMapGeoPoint> where) {
  return {name, "朝阳区", where};
}

std::shared_ptr<const AMapSearchResponse> pois(std::vector<AMapPOI> list) {
  // Filled while still mutable, then returned as a pointer to the const base class, the form in
  // which an answer is scripted.
  auto r = std::make_shared<AMapPOISearchResponse>();
  r->pois = std::move(list);
  return r;
}

std::shared_ptr<const AMapSearchResponse> tips(std::vector<AMapTip> list) {
  auto r = std::make_shared<AMapInputTipsSearchResponse>();
  r->tips = std::move(list);
  return r;
}

// Picks the requests of one type out of everything sent so far, in order of sending. The log mixes
// nearby, tips and reverse geocoding requests; a request of another type fails the cast and is
// skipped.
template <class T>
std::vector<std::shared_ptr<const T>> sent() {
  std::vector<std::shared_ptr<const T>> out;
  for (const auto& r : AMapSearchAPI::sentForTests())
    if (auto t = std::dynamic_pointer_cast<const T>(r)) out.push_back(t);
  return out;
}

// Opens the map page above an empty root, with the device's fixes and the search answers under the
// test's control. Typical steps are to script answers, act on the page, call settle() and then
// read the page or what the delegate received.
class MapPin : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Settings::shared().setForTests("amap_api_key", "0123456789abcdef0123456789abcdef");
    // Location use is granted in advance, so that the fixes set by the tests can reach the page.
    kit::LocationDevice::setAuthorizationStatusForTests(kit::LocationAuthorizationStatus::AuthorizedWhenInUse);
    // The city goes along with a keyword search; it is stored here with its suffix 市, which the
    // request is expected to lack.
    GlobalDataModel::sharedInstance()->setUser_selected_city(std::string("上海市"));
  }
  // Runs until a pass finds nothing left to do, because one piece of work can queue another: a map
  // move queues a search, and its answer fills the list.
  static void settle() {
    while (kit::RunLoop::main().runPending() > 0) {
    }
  }
  // Without a place the page opens as for a new address. With one it opens as an edit, and all the
  // old values are set before the push, so that the page finds them when it loads.
  void open(std::optional<kit::LocationCoordinate2D> old = std::nullopt) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZOrderToHomeMarkLocationVC>();
    page->initWithShowBackButton(true);
    if (old) {
      page->setIsOldAddress(true);
      page->setOldCoordinate(*old);
      page->setOldTitleAddress(std::string("望京SOHO"));
      page->setOldCommonAddress(std::string("旧地址"));
    }
    page->setDelegate(marked);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    settle();
  }
  // Valid only after open(), since it goes through the page.
  kit::TextField& field() { return *page->GeoView()->detailTextField(); }
  // The editing event is sent by hand, because it is the event and not the text alone that a
  // keyboard edit would bring to the page.
  void type(const std::string& text) {
    field().setText(text);
    field().sendActionsForControlEvents(kit::ControlEventEditingChanged);
    settle();
  }
  std::string tipText() { return lqtest::hudText(*window, kTipViewTag); }

  std::shared_ptr<VZOrderToHomeMarkLocationVC> page;
  std::shared_ptr<Marked> marked = std::make_shared<Marked>();
};

TEST_F(MapPin, FourLayoutsAtTwoScreens) {
  // The screen size is set before the page is opened, so that the page is laid out for it. Two
  // widths show that the map strip scales: 198 at 320, about 232.03 at 375.
  for (const kit::Size size : {kit::Size{320, 568}, kit::Size{375, 667}}) {
    kit::Screen::main().setForTests(size, 2);
    open();
    const double W = size.width, H = size.height, strip = 198 * W / 320;
    // The five flags say whether the map, the tips list, the locate button, the nearby list and
    // the dimming are shown. The frames are expected even for hidden views, which is why the
    // content search lists those of the begin layout.
    const struct {
      const char* name;
      void (VZOrderToHomeMarkLocationVC::*enter)();
      bool map, tips, button, nearby, dim;
      kit::Rect mapFrame, buttonFrame, nearbyFrame;
    } rows[] = {
        {"begin",
         &VZOrderToHomeMarkLocationVC::setMapStateForBegin,
         true,
         false,
         true,
         true,
         false,
         {0, 110, W, strip},
         {5, 46 + strip, 50, 50},
         {0, 110 + strip, W, H - 110 - strip}},
        {"empty search",
         &VZOrderToHomeMarkLocationVC::setMapStateForEmptySearch,
         true,
         false,
         true,
         true,
         true,
         {0, 110, W, strip},
         {5, 46 + strip, 50, 50},
         {0, 110 + strip, W, H - 110 - strip}},
        {"content search",
         &VZOrderToHomeMarkLocationVC::setMapStateForContentSearch,
         false,
         true,
         false,
         false,
         false,
         {0, 110, W, strip},
         {5, 46 + strip, 50, 50},
         {0, 110 + strip, W, H - 110 - strip}},
        {"big map",
         &VZOrderToHomeMarkLocationVC::setMapStateForBigMap,
         true,
         false,
         true,
         false,
         false,
         {0, 110, W, H - 110},
         {5, H - 64, 50, 50},
         {0, H, W, H - 110 - strip}},
    };
    for (const auto& row : rows) {
      // Each layout is entered from the begin layout, so a row does not depend on the one before
      // it.
      page->setMapStateForBegin();
      (page.get()->*row.enter)();
      // Names the layout and the width in a failure, since all the checks below run eight times.
      const std::string what = std::string(row.name) + " at " + std::to_string(int(W));
      EXPECT_EQ(!page->mapView()->isHidden(), row.map) << what;
      EXPECT_EQ(!page->locationImageView()->isHidden(), row.map) << what;
      EXPECT_EQ(!page->searchView()->isHidden(), row.tips) << what;
      EXPECT_EQ(!page->backSelfView()->isHidden(), row.button) << what;
      EXPECT_EQ(!page->mapResultView()->isHidden(), row.nearby) << what;
      EXPECT_EQ(!page->backgroundView()->isHidden(), row.dim) << what;
      EXPECT_TRUE(page->emptyTipsImgView()->isHidden()) << what;
      EXPECT_EQ(page->mapView()->frame(), row.mapFrame) << what;
      // The button keeps its top 64 above the map's lower edge in both map sizes. At width 320 the
      // strip ends at 308 and the button starts at 244; in the big map it starts at H - 64.
      EXPECT_EQ(page->backSelfView()->frame(), row.buttonFrame) << what;
      EXPECT_EQ(page->mapResultView()->frame(), row.nearbyFrame) << what;
      const kit::Size map = page->mapView()->bounds().size;
      // The pin sits slightly off the middle of the map, 3 to the right and 10 up. For the big map
      // at 320 by 568, 458 high, that gives the point 163, 219.
      EXPECT_EQ(page->locationImageView()->center(), (kit::Point{map.width / 2 + 3, map.height / 2 - 10})) << what;
      EXPECT_EQ(page->searchView()->frame(), (kit::Rect{0, 110, W, H - 110})) << what;
    }
    // Leaves the page before the size changes, so the next open() starts with a new one.
    nav->popViewControllerAnimated(false);
    settle();
  }
}

// A new address follows the first fix and ignores later ones, so the map does not jump away under
// the user. An edited address ignores even the first, because its own place is what matters.
TEST_F(MapPin, OnlyTheFirstFixMovesTheMapAndOnlyForANewAddress) {
  open();
  page->backSelfLocation();  // before a fix: nothing
  const kit::LocationCoordinate2D home{31.2, 121.4}, later{31.3, 121.5};
  kit::LocationDevice::setFixForTests(home);
  settle();
  // Moves the test clock on so that timed work such as the map's movement can finish; settle()
  // then handles what that set off.
  lqtest::clock().advance(0.5);
  settle();
  EXPECT_NEAR(page->mapView()->centerCoordinate().latitude, home.latitude, 1e-6);
  // A default coordinate means that nothing is marked yet, and this goes together with the hidden
  // confirm button.
  EXPECT_EQ(page->selectLocation(), (kit::LocationCoordinate2D{}));  // moving the map marks nothing
  EXPECT_TRUE(page->okButton()->isHidden());
  kit::LocationDevice::setFixForTests(later);
  settle();
  lqtest::clock().advance(0.5);
  settle();
  EXPECT_NEAR(page->mapView()->centerCoordinate().latitude, home.latitude, 1e-6);
  // The second fix changes neither the map nor the remembered location.
  EXPECT_EQ(page->currentLocation(), home);

  nav->popViewControllerAnimated(false);
  settle();
  const kit::LocationCoordinate2D old{39.99, 116.48};
  open(old);
  lqtest::clock().advance(0.5);
  settle();
  // An edited address is marked from the start, so it can be confirmed without touching the map.
  EXPECT_FALSE(page->okButton()->isHidden());
  EXPECT_EQ(field().text(), "旧地址");
  kit::LocationDevice::setFixForTests(home);
  settle();
  lqtest::clock().advance(0.5);
  settle();
  EXPECT_NEAR(page->mapView()->centerCoordinate().latitude, old.latitude, 1e-6);
  // The fix has arrived, but the marked place is still the old one.
  EXPECT_EQ(page->selectLocation(), old);
}

// Clearing the text also withdraws the marked place's confirm button, although the page was opened
// on a complete address.
TEST_F(MapPin, ClearingTheFieldDimsTheMapUntilATapOnItAndNoFixSaysSo) {
  open(kit::LocationCoordinate2D{39.99, 116.48});
  ASSERT_FALSE(page->okButton()->isHidden());
  // The field must hold the focus first, or the check that the tap takes it away would prove
  // nothing.
  field().becomeFirstResponder();
  type("");
  EXPECT_TRUE(page->okButton()->isHidden());
  EXPECT_FALSE(page->backgroundView()->isHidden());
  // The tap on the dimmed map ends the search: the dimming goes, the nearby list is back and the
  // keyboard is released.
  page->tapHiddenView();
  EXPECT_TRUE(page->backgroundView()->isHidden());
  EXPECT_FALSE(page->mapResultView()->isHidden());
  EXPECT_FALSE(field().isFirstResponder());

  // A failed location is reported as a tip that sends the user to the map, so the page can be used
  // without a fix.
  kit::LocationDevice::failForTests(1);
  settle();
  lqtest::clock().advance(0.5);
  settle();
  EXPECT_EQ(tipText(), "定位失败，请手动地图标记");
}

TEST_F(MapPin, EveryRegionChangeSearchesNearbyAndBouncesThePin) {
  open();
  // Opening the page already searches around the map's first centre, so the test counts from here
  // and expects exactly one more.
  const size_t before = sent<AMapPOIAroundSearchRequest>().size();
  const kit::LocationCoordinate2D where{31.25, 121.45};
  page->mapView()->setCenterCoordinate(where, false);
  settle();
  const auto around = sent<AMapPOIAroundSearchRequest>();
  ASSERT_EQ(around.size(), before + 1);
  // Compared with a small tolerance, because a centre read back from the map need not be equal to
  // the last bit.
  EXPECT_NEAR(around.back()->location.latitude, where.latitude, 1e-6);
  EXPECT_NEAR(around.back()->location.longitude, where.longitude, 1e-6);
  EXPECT_EQ(around.back()->types, "地名地址信息|商务住宅");
  EXPECT_EQ(around.back()->sortrule, 0);
  EXPECT_FALSE(around.back()->requireExtension);
  EXPECT_TRUE(page->locationImageView()->layer()->animationForKey("ShakeAnimation"));
  // Moving the map only looks for places nearby. Nothing is marked until the user picks one or
  // confirms.
  EXPECT_EQ(page->selectLocation(), (kit::LocationCoordinate2D{}));

  // Places fill the list; an answer without places leaves it.
  AMapSearchAPI::scriptForTests(Kind::POIAround, AMapSearchAnswer::result(pois({poi("甲", 31.2), poi("乙", 31.3)})));
  AMapSearchAPI::scriptForTests(Kind::POIAround, AMapSearchAnswer::result(pois({})));
  // The scripted answers are used up in order, one for each search: this move gets the two places,
  // the next one gets none.
  page->mapView()->setCenterCoordinate({31.26, 121.45}, false);
  settle();
  ASSERT_EQ(page->mapResultView()->resultArray().size(), 2u);
  page->mapView()->setCenterCoordinate({31.27, 121.45}, false);
  settle();
  // Still two: an empty answer must not wipe the places already offered.
  EXPECT_EQ(page->mapResultView()->resultArray().size(), 2u);

  // A nearby place is handed back at once, without reverse geocoding.
  const size_t regeo = sent<AMapReGeocodeSearchRequest>().size();
  // Calls the table's delegate method directly with row 1, which holds 乙.
  page->mapResultView()->didSelectRowAtIndexPath(*page->mapResultView()->searchTableView(), {0, 1});
  ASSERT_EQ(marked->results.size(), 1u);
  EXPECT_EQ(marked->results[0].title, "乙");
  EXPECT_EQ(marked->results[0].address, "乙路1号");
  EXPECT_EQ(marked->results[0].where.latitude, 31.3);
  EXPECT_EQ(sent<AMapReGeocodeSearchRequest>().size(), regeo);
}

// Editing an address whose title is a name of her own ("家"): the field reads the address, and
// around it the current place is that address, not its nearest neighbour; as opened, it hands the
// address back as it was. Moved elsewhere, the nearest place is the current one again.
TEST_F(MapPin, AnEditedAddressIsTheCurrentPlaceAroundIt) {
  // The salon below lies about 0.0002 degrees away, close enough to be found as the nearest place
  // around this address.
  const kit::LocationCoordinate2D home{31.188, 121.437};
  const AMapPOI salon{"半岛美甲沙龙", "漕溪北路18号", {31.1882, 121.4371}};
  // The map's first search, before it is centred on the address, and the one around it.
  for (int i = 0; i < 2; ++i) AMapSearchAPI::scriptForTests(Kind::POIAround, AMapSearchAnswer::result(pois({salon})));
  // The page is built by hand here, not through open(), because the title has to be 家. It also
  // never calls setIsOldAddress, so the old values alone must be enough.
  auto root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  page = kit::make<VZOrderToHomeMarkLocationVC>();
  page->initWithShowBackButton(true);
  page->setOldCoordinate(home);
  page->setOldTitleAddress(std::string("家"));
  page->setOldCommonAddress(std::string("上海市徐汇区漕溪北路88号"));
  page->setDelegate(marked);
  nav->pushViewController(page, false);
  window->layoutIfNeeded();
  settle();
  lqtest::clock().advance(0.5);
  settle();
  EXPECT_EQ(field().text(), "上海市徐汇区漕溪北路88号");
  auto& table = *page->mapResultView()->searchTableView();
  // Cells exist only after the table has been laid out.
  table.layoutIfNeeded();
  auto row0 = std::static_pointer_cast<VZMapSearchResultCell>(table.cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(row0);
  EXPECT_EQ(row0->addressName()->text(), "[当前]家");
  // The search found one place and the list shows two, as the address itself is put in front of
  // the salon.
  ASSERT_EQ(page->mapResultView()->resultArray().size(), 2u);
  EXPECT_EQ(page->mapResultView()->resultArray()[0].address, "上海市徐汇区漕溪北路88号");
  EXPECT_EQ(page->mapResultView()->resultArray()[1].name, "半岛美甲沙龙");

  // 确定 on the field as it was opened keeps the title.
  auto found = std::make_shared<AMapReGeocodeSearchResponse>();
  found->regeocode = std::make_shared<AMapReGeocode>(AMapReGeocode{"上海市徐汇区漕溪北路88号", {}});
  AMapSearchAPI::scriptForTests(Kind::ReGeocode, AMapSearchAnswer::result(found));
  // The reverse geocoded address comes from the scripted answer, while title and coordinate are
  // the ones the page was opened with.
  page->okAction();
  settle();
  ASSERT_EQ(marked->results.size(), 1u);
  EXPECT_EQ(marked->results[0].title, "家");
  EXPECT_EQ(marked->results[0].address, "上海市徐汇区漕溪北路88号");
  EXPECT_EQ(marked->results[0].where, home);
  nav->popViewControllerAnimated(false);
  settle();

  // The same page moved away: the nearest place is marked.
  open(kit::LocationCoordinate2D{39.99, 116.48});
  // Scripted after open(), so it answers the search of the move below and not the one made on
  // opening.
  AMapSearchAPI::scriptForTests(Kind::POIAround, AMapSearchAnswer::result(pois({poi("甲", 31.2)})));
  page->mapView()->setCenterCoordinate({31.25, 121.45}, false);
  settle();
  // One row only: far from the old address nothing is put in front, and 甲 becomes row 0.
  ASSERT_EQ(page->mapResultView()->resultArray().size(), 1u);
  EXPECT_EQ(page->mapResultView()->resultArray()[0].name, "甲");
}

// Three kinds of tip must not reach the list: one without a location, one that answers an earlier
// keyword, and one that arrives while the big map is shown.
TEST_F(MapPin, TipsAreDroppedWithoutALocationLateOrInTheBigMap) {
  open();
  page->textFieldShouldBeginEditing(field());
  EXPECT_FALSE(page->backgroundView()->isHidden());  // empty search dims the map
  // Two edits send two requests. Neither has a scripted answer, so both are held and can be
  // answered in whichever order the test needs.
  type("望");
  type("望京");
  auto requests = sent<AMapInputTipsSearchRequest>();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]->keywords, "望京");
  // The stored 上海市 is sent without its last character.
  EXPECT_EQ(requests[1]->city, "上海");
  EXPECT_FALSE(page->searchView()->isHidden());
  // The later keyword's answer comes first; the earlier one's, late, is dropped.
  std::vector<std::shared_ptr<const AMapSearchObject>> held;
  // Other kinds of request can be held as well, so only the tips requests are taken, the older one
  // first.
  for (const auto& r : AMapSearchAPI::heldForTests())
    if (std::dynamic_pointer_cast<const AMapInputTipsSearchRequest>(r)) held.push_back(r);
  ASSERT_EQ(held.size(), 2u);
  // Three tips are answered and two remain, because 望京站 has no location and could not be shown on
  // the map.
  AMapSearchAPI::answerHeldForTests(
      held[1], AMapSearchAnswer::result(tips({tip("望京SOHO", AMapGeoPoint{39.99, 116.48}), tip("望京站", std::nullopt),
                                              tip("望京西园", AMapGeoPoint{39.98, 116.47})})));
  // Had this late answer been taken, the list would hold the single tip 望海.
  AMapSearchAPI::answerHeldForTests(held[0], AMapSearchAnswer::result(tips({tip("望海", AMapGeoPoint{1, 1})})));
  settle();
  ASSERT_EQ(page->searchView()->searchArray().size(), 2u);
  EXPECT_EQ(page->searchView()->searchArray()[0].name, "望京SOHO");
  EXPECT_EQ(page->searchView()->searchArray()[1].name, "望京西园");
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"服务地点", "望京SOHO", "望京西园", "朝阳区"}));

  // A tip leads to the big map, where new tips are dropped.
  page->clickItemSearch(page->searchView()->searchArray()[0]);
  settle();
  EXPECT_TRUE(page->isBigMapView());
  // This answer has one tip, so a list that still holds two below shows that it was not taken.
  AMapSearchAPI::scriptForTests(Kind::InputTips, AMapSearchAnswer::result(tips({tip("别处", AMapGeoPoint{2, 2})})));
  type("望京S");
  page->setMapStateForBigMap();
  settle();
  EXPECT_EQ(page->searchView()->searchArray().size(), 2u);
}

// An empty answer shows a notice that points to the map, and the page goes back to the begin
// layout so that the map can be used at once.
TEST_F(MapPin, NoTipsShowTheNoticeOverTheBeginLayoutUntilTheScreenLeaves) {
  open();
  AMapSearchAPI::scriptForTests(Kind::InputTips, AMapSearchAnswer::result(tips({})));
  type("火星小区");
  EXPECT_FALSE(page->emptyTipsImgView()->isHidden());
  // The notice has to be in the visible window, not merely unhidden.
  EXPECT_EQ(page->emptyTipsImgView()->window(), window);
  EXPECT_FALSE(page->mapResultView()->isHidden());
  EXPECT_TRUE(page->searchView()->isHidden());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"没有搜索到相关结果", "请您选择用地图标注您所在位置"}));
  nav->popViewControllerAnimated(false);
  settle();
  // After the page has gone the notice must have no parent view left, or it would stay on top of
  // the page below.
  EXPECT_FALSE(page->emptyTipsImgView()->superview());
}

TEST_F(MapPin, ATipOpensTheBigMapAndTheNextMoveReturnsToBegin) {
  open();
  // Picking a tip puts its name in the field, marks its location and centres the big map there, so
  // it can be confirmed without another step.
  page->clickItemSearch(tip("望京SOHO", AMapGeoPoint{39.99, 116.48}));
  settle();
  EXPECT_EQ(field().text(), "望京SOHO");
  EXPECT_EQ(page->selectLocation(), (kit::LocationCoordinate2D{39.99, 116.48}));
  EXPECT_FALSE(page->okButton()->isHidden());
  EXPECT_TRUE(page->isBigMapView());  // its own centring keeps the big map
  EXPECT_NEAR(page->mapView()->centerCoordinate().latitude, 39.99, 1e-6);
  const double H = kit::Screen::main().bounds().size.height;
  EXPECT_EQ(page->mapView()->frame().size.height, H - 110);

  // The page has to tell its own centring from the user's: the first keeps the big map, this
  // second move ends it.
  page->mapView()->setCenterCoordinate({39.98, 116.47}, false);  // the user drags
  settle();
  EXPECT_FALSE(page->isBigMapView());
  EXPECT_FALSE(page->mapResultView()->isHidden());
  // The strip again: 198 × 375 / 320, about 232.03.
  EXPECT_EQ(page->mapView()->frame().size.height, 198 * 375.0 / 320);
  // The layout changes over a second; the marked place stays the tip's.
  EXPECT_TRUE(page->mapView()->layer()->animationKeys().size() > 0);
  EXPECT_EQ(page->selectLocation(), (kit::LocationCoordinate2D{39.99, 116.48}));
}

// Confirming needs a text first and a marked place second, each with its own tip. Only when both
// are there is the request sent.
TEST_F(MapPin, ConfirmChecksThenReverseGeocodesTheMarkedPlace) {
  open();
  page->okAction();
  EXPECT_EQ(tipText(), "您还没有填写详细地址哦");
  // Moves the clock on between the two attempts, so that the second tip is not mistaken for the
  // first.
  lqtest::clock().advance(3);
  settle();
  // Typing gives a text but no coordinate, so the second check is the one that stops here.
  type("某个小区");
  page->okAction();
  EXPECT_EQ(tipText(), "您输入的地址无法解析，请手动地图标记");
  // Both refusals happen on the page itself, before anything is asked of the service.
  EXPECT_TRUE(sent<AMapReGeocodeSearchRequest>().empty());
  nav->popViewControllerAnimated(false);
  settle();

  // Opened on an old address the page has both a text and a place, so both checks pass at once.
  open(kit::LocationCoordinate2D{39.99, 116.48});
  page->okAction();
  auto regeo = sent<AMapReGeocodeSearchRequest>();
  ASSERT_EQ(regeo.size(), 1u);
  EXPECT_EQ(regeo[0]->location, (AMapGeoPoint{39.99, 116.48}));
  EXPECT_EQ(regeo[0]->radius, 100);
  EXPECT_TRUE(regeo[0]->requireExtension);
  // No result: the screen stays; a result hands back the stored title with the fresh address.
  auto none = std::make_shared<AMapReGeocodeSearchResponse>();
  // The newest held request is the reverse geocoding just sent; earlier ones may still be waiting
  // from the map's searches.
  AMapSearchAPI::answerHeldForTests(AMapSearchAPI::heldForTests().back(), AMapSearchAnswer::result(none));
  settle();
  EXPECT_TRUE(marked->results.empty());
  EXPECT_EQ(nav->topViewController(), page);
  auto found = std::make_shared<AMapReGeocodeSearchResponse>();
  found->regeocode = std::make_shared<AMapReGeocode>(AMapReGeocode{"北京市朝阳区望京街10号", {}});
  AMapSearchAPI::scriptForTests(Kind::ReGeocode, AMapSearchAnswer::result(found));
  // After an answer without a result the page must accept another confirm, which sends a new
  // request and this time gets the scripted answer.
  page->okAction();
  settle();
  ASSERT_EQ(marked->results.size(), 1u);
  EXPECT_EQ(marked->results[0].title, "望京SOHO");
  // The address comes from the service and replaces the 旧地址 the page was opened with.
  EXPECT_EQ(marked->results[0].address, "北京市朝阳区望京街10号");
  EXPECT_EQ(marked->results[0].where, (kit::LocationCoordinate2D{39.99, 116.48}));
  // The page leaves by itself after handing over the place, possibly with an animation, so the top
  // page is polled.
  lqtest::runUntil([&] { return nav->topViewController() != page; }, 2);
  EXPECT_NE(nav->topViewController(), page);
}

TEST_F(MapPin, APlaceIsHandedBackOnceAndTheOpenerStays) {
  auto root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  // A page between the root and the map makes a second pop visible: if leaving ran twice, the root
  // would be on top instead of the opener.
  auto opener = kit::make<kit::ViewController>();
  opener->init();
  nav->pushViewController(opener, false);
  page = kit::make<VZOrderToHomeMarkLocationVC>();
  page->initWithShowBackButton(true);
  page->setOldCoordinate({39.99, 116.48});
  page->setOldTitleAddress(std::string("望京SOHO"));
  page->setDelegate(marked);
  nav->pushViewController(page, false);
  window->layoutIfNeeded();
  settle();
  auto found = std::make_shared<AMapReGeocodeSearchResponse>();
  found->regeocode = std::make_shared<AMapReGeocode>(AMapReGeocode{"北京市朝阳区望京街10号", {}});
  // One answer more than the two confirms can use, so a second hand-back could not be missed for
  // lack of an answer.
  for (int i = 0; i < 3; ++i) AMapSearchAPI::scriptForTests(Kind::ReGeocode, AMapSearchAnswer::result(found));
  page->okAction();
  page->okAction();  // tapped twice before the first answer
  settle();
  page->clickItemResult(poi("甲", 31.2));  // and a nearby row while the page leaves
  // Gives the leaving page time to finish before the results are counted.
  lqtest::clock().advance(1);
  settle();
  // Two confirms and a tapped row end in a single hand-back.
  EXPECT_EQ(marked->results.size(), 1u);
  EXPECT_EQ(nav->topViewController(), opener);
}

TEST_F(MapPin, DrawnDimmedForAnEmptySearchAndAsTheBigMap) {
  // Scripted before open(), because the search made on opening is the one that takes it.
  AMapSearchAPI::scriptForTests(Kind::POIAround, AMapSearchAnswer::result(pois({poi("望京SOHO", 39.99)})));
  open();
  page->textFieldShouldBeginEditing(field());
  settle();
  window->layoutIfNeeded();
  ASSERT_FALSE(page->backgroundView()->isHidden());
  // The field is still empty, so its placeholder has to be readable beside the nearby list.
  EXPECT_TRUE(lqtest::showsReadably(*window, {"服务地点", "请搜索您所在的小区、大厦或街道名称", "附近地点"}));

  page->clickItemSearch(tip("望京西园", AMapGeoPoint{39.98, 116.47}));
  settle();
  window->layoutIfNeeded();
  ASSERT_TRUE(page->isBigMapView());
  // The picture is written for a person to look at; the test itself relies only on the texts
  // below.
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-booking-map-pin-big.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"服务地点", "确定", "望京西园"}));
}

// The page changes two settings of a manager shared by the whole program and must restore them
// when it goes.
TEST_F(MapPin, SearchBarPutsBackTheKeyboardSettingsWhenThePageIsGone) {
  auto manager = lq::KeyboardManager::sharedManager();
  // Both are switched on first. Starting from off, a page that never restored them would look the
  // same as one that did.
  manager->setEnableAutoToolbar(true);
  manager->setShouldResignOnTouchOutside(true);
  open();
  EXPECT_FALSE(manager->enableAutoToolbar());
  EXPECT_FALSE(manager->shouldResignOnTouchOutside());
  const auto box = page->GeoView()->searchBox()->frame();
  // The search box is 30 high and centred in a bar of 46, so it starts at 8.
  EXPECT_EQ(box.origin.y, (46 - 30) / 2.0);
  EXPECT_TRUE(field().traits().enablesReturnKeyAutomatically);
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(manager->enableAutoToolbar());
  EXPECT_TRUE(manager->shouldResignOnTouchOutside());
}

TEST_F(MapPin, DrawnInTheBeginLayoutWithNearbyPlaces) {
  // Both places must be scripted before the page opens and makes its first search.
  AMapSearchAPI::scriptForTests(Kind::POIAround,
                                AMapSearchAnswer::result(pois({poi("望京SOHO", 39.99), poi("望京西园", 39.98)})));
  open(kit::LocationCoordinate2D{39.99, 116.48});
  lqtest::clock().advance(0.5);
  settle();
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-booking-map-pin.png");
  // Row 0 carries the prefix for the current place, and the second place is checked through its
  // address.
  EXPECT_TRUE(lqtest::showsReadably(*window, {"服务地点", "确定", "附近地点", "[当前]望京SOHO", "望京西园路1号"}));
}

// Receives the taps of both result lists, so a test can also see that a tip was not reported as a
// place.
struct Lists : VZMapSearchResultDelegate, VZSearchResultDelegate {
  std::vector<std::string> places, tipsTapped;
  int scrolled = 0;
  void clickItemResult(const AMapPOI& p) override { places.push_back(p.name); }
  void clickItemSearch(const AMapTip& t) override { tipsTapped.push_back(t.name); }
  void tableviewIsScrollview() override { ++scrolled; }
};

// Twelve rows in a table 200 high force cells to be reused. A cell that once showed row 0 must
// lose both its prefix and its colour when it shows another row.
TEST_F(MapPin, NearbyListMarksOnlyRowZeroThroughReuse) {
  auto list = kit::make<VZMapSearchResultView>();
  list->initWithFrame({0, 0, 375, 200});
  std::vector<AMapPOI> many;
  for (int i = 0; i < 12; ++i) many.push_back(poi("地点" + std::to_string(i), 30 + i));
  list->reloadSearchArray(many);
  auto& table = *list->searchTableView();
  table.layoutIfNeeded();
  auto row0 = std::static_pointer_cast<VZMapSearchResultCell>(table.cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(row0);
  EXPECT_EQ(row0->addressName()->text(), "[当前]地点0");
  EXPECT_EQ(row0->addressName()->textColor(), colorWithHex(0xFF4770));
  // Scrolls far enough for row 0 to leave the screen.
  table.setContentOffset({0, 400});
  table.layoutIfNeeded();
  for (const auto& cell : table.visibleCells()) {
    auto row = std::static_pointer_cast<VZMapSearchResultCell>(cell);
    // Searching backwards from position 0 can match only at the very start, so npos means that the
    // text does not begin with the prefix.
    EXPECT_EQ(row->addressName()->text().rfind("[当前]", 0), std::string::npos) << row->addressName()->text();
    EXPECT_EQ(row->addressName()->textColor(), colorWithHex(0x333333));
  }
  // Going back checks the other direction: a cell used for a plain row gets its mark again as row
  // 0.
  table.setContentOffset({0, 0});
  table.layoutIfNeeded();
  row0 = std::static_pointer_cast<VZMapSearchResultCell>(table.cellForRowAtIndexPath({0, 0}));
  EXPECT_EQ(row0->addressName()->text(), "[当前]地点0");

  // The list itself does clear on an empty array; keeping the earlier places after an empty answer
  // is up to the page.
  list->reloadSearchArray({});
  EXPECT_EQ(table.numberOfRowsInSection(0), 0);
}

// Only positions below the top count as scrolling. Offset 30 is reported and the return to 0 is
// not, so the counter ends at 1.
TEST_F(MapPin, TipListReportsTapsAndScrollsAwayFromTheTop) {
  auto lists = std::make_shared<Lists>();
  auto tipsList = kit::make<VZSearchResultView>();
  tipsList->initWithSearchViewFrame({0, 0, 375, 120});
  tipsList->setDelegate(lists);
  std::vector<AMapTip> many;
  for (int i = 0; i < 6; ++i) many.push_back(tip("小区" + std::to_string(i), AMapGeoPoint{1, 1}));
  tipsList->reloadSearchArray(many);
  // Row 3 must report the tip built with number 3, since the rows keep the order of the array.
  tipsList->didSelectRowAtIndexPath(*tipsList->searchTableView(), {0, 3});
  EXPECT_EQ(lists->tipsTapped, std::vector<std::string>{"小区3"});
  EXPECT_TRUE(lists->places.empty());
  auto& table = *tipsList->searchTableView();
  table.setContentOffset({0, 30});
  table.setContentOffset({0, 0});
  EXPECT_EQ(lists->scrolled, 1);
}

}  // namespace
