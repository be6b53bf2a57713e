/*
 * Lets the user choose a service location on a map and hands back its coordinate, title and
 * address. Moving the map searches for places around its centre, and typing in the field asks for
 * keyword tips. Tapping a nearby place hands it back at once, while tapping a tip shows a large
 * map and leaves the user to confirm, which first looks up the address of the point. Four layout
 * methods switch between the small map, the two typing states and the large map. Two flags,
 * isBigMapView_ and isFromTapToBigMap_, tell the user's own map moves from those made by the page.
 */
#include "booking/VZOrderToHomeMarkLocationVC.h"

#include <cmath>

#include "amap/AMapServices.h"
#include "amap/MAMapView.h"
#include "booking/VZMapSearchResultView.h"
#include "booking/VZOrderToHomeMarkLocationVCDelegate.h"
#include "booking/VZSearchResultView.h"
#include "booking/VZShopLocationGeoView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/session/GlobalDataModel.h"
#include "umeng/MobClick.h"

namespace {

constexpr double kContentTop = 110;

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

}  // namespace

VZOrderToHomeMarkLocationVC::~VZOrderToHomeMarkLocationVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // The notice hangs on the window, not in the page's view, so it would outlive the page if it
  // were not taken off here.
  if (emptyTipsImgView_) emptyTipsImgView_->removeFromSuperview();
}

double VZOrderToHomeMarkLocationVC::stripHeight() const {
  const kit::Size size = screenSize();
  // The strip grows with the width on screens taller than 480: 198 at a width of 320, about 232 at
  // 375. Shorter or equal screens keep 198.
  const double s = size.height > 480 ? size.width / 320 : 1;
  return 198 * s;
}

void VZOrderToHomeMarkLocationVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("服务地点");
  isBigMapView_ = false;
  // Lets the first location fix through; didUpdateUserLocation clears it afterwards.
  isOnlyOneLocation_ = true;
  POISearchArray_.clear();
  InputTipsSearchArray_.clear();
  const kit::Size size = screenSize();
  const double W = size.width, H = size.height;
  auto weak = weakSelf<VZOrderToHomeMarkLocationVC>();

  okButton_ = kit::make<kit::Button>();
  okButton_->initWithFrame({0, 0, 60, 44});
  okButton_->setBackgroundColor(kit::Color::clearColor());
  okButton_->setTitle("确定", kit::ControlStateNormal);
  okButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  okButton_->titleLabel()->setFont(vzfont::appFont(15));
  okButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  okButton_->addTarget(
      this, [this] { okAction(); }, kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(okButton_);
  navigationItem()->setRightBarButtonItem(item);

  // Sent along with each keyword search as its city.
  city_ = VZStringUtil::getCityNameWithOutSuffix(gdm() ? gdm()->user_selected_city() : std::nullopt);

  aroundSearchRequest_ = std::make_shared<AMapPOIAroundSearchRequest>();
  const std::string key = kit::Settings::shared().string("amap_api_key").value_or("");
  // Both services receive the key before the search object and the map view are created.
  MAMapServices::sharedServices()->setApiKey(key);
  AMapSearchServices::sharedServices()->setApiKey(key);
  search_ = kit::make<AMapSearchAPI>();
  search_->setDelegate(weak);

  mapView_ = kit::make<MAMapView>();
  mapView_->initWithFrame({0, kContentTop, W, stripHeight()});
  mapView_->setDelegate(weak);
  mapView_->setMapType(MAMapType::Standard);
  mapView_->setShowsCompass(false);
  mapView_->setShowsScale(false);
  mapView_->setShowsUserLocation(true);
  mapView_->setZoomEnabled(true);
  mapView_->setUserTrackingMode(MAUserTrackingMode::None);
  mapView_->setDesiredAccuracy(kit::kLocationAccuracyNearestTenMeters);
  mapView_->setDistanceFilter(100);
  view()->addSubview(mapView_);
  locationImageView_ = vzview::picture({0, 0, 32, 35}, vzscreenscale::scaledResource("address_selectAddress"));
  mapView_->addSubview(locationImageView_);
  // Needs the map's size, so it comes after the map has its frame.
  centrePin();
  mapView_->setZoomLevel(18.2, true);

  GeoView_ = kit::make<VZShopLocationGeoView>();
  GeoView_->initWithFrame({0, 64, W, 46});
  GeoView_->detailTextField()->setDelegate(weak);
  GeoView_->detailTextField()->addTarget(
      this, [this] { textFieldChanged(); }, kit::ControlEventEditingChanged);
  view()->addSubview(GeoView_);

  searchView_ = kit::make<VZSearchResultView>();
  searchView_->initWithSearchViewFrame({0, kContentTop, W, H - kContentTop});
  searchView_->setDelegate(weak);
  view()->addSubview(searchView_);

  backSelfView_ = vzview::filled({0, 0, 50, 50}, kit::Color::clearColor());
  backSelfLocationBtn_ = kit::make<kit::Button>();
  backSelfLocationBtn_->initWithFrame({10, 10, 38, 38});
  backSelfLocationBtn_->setImage(vzscreenscale::scaledResource("address_pic"), kit::ControlStateNormal);
  backSelfLocationBtn_->setImage(vzscreenscale::scaledResource("address_selected_pic"), kit::ControlStateHighlighted);
  backSelfLocationBtn_->addTarget(
      this, [this] { backSelfLocation(); }, kit::ControlEventTouchUpInside);
  backSelfView_->addSubview(backSelfLocationBtn_);
  view()->addSubview(backSelfView_);

  mapResultView_ = kit::make<VZMapSearchResultView>();
  mapResultView_->initWithFrame({0, kContentTop + stripHeight(), W, H - kContentTop - stripHeight()});
  mapResultView_->setDelegate(weak);
  view()->addSubview(mapResultView_);

  // Starts below the text field and is added after the map and the lists, so it covers them while
  // the field stays usable. A tap on it ends the search.
  backgroundView_ = vzview::filled({0, kContentTop, W, H - kContentTop}, kit::Color{0, 0, 0, 0.3});
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { tapHiddenView(); }));
  backgroundView_->addGestureRecognizer(tap);
  view()->addSubview(backgroundView_);

  // Sets frames and visibility on the views made above, so they must all exist by now. The notice
  // is created just after, which is why the layout methods test it for null.
  setMapStateForBegin();
  createEmptyTips();

  // A latitude of 0 stands for no address to edit.
  isOldAddress_ = oldCoordinate_.latitude != 0;
  if (isOldAddress_) {
    // Centring on the old address also leads to a nearby search there, and onPOISearchDone then
    // puts that address at the head of the list.
    mapView_->setCenterCoordinate(oldCoordinate_, true);
    selectLocation_ = oldCoordinate_;
    // The field reads the address being edited; its title may be a name of the user's own ("家")
    // that no search would find.
    const auto& util = *VZStringUtil::shareInstance();
    // Kept so that handBack can tell later whether the user changed the field.
    shownOldText_ = util.isNONil(oldCommonAddress_) ? *oldCommonAddress_ : oldTitleAddress_.value_or("");
    GeoView_->detailTextField()->setText(shownOldText_);
    // The button is offered while a chosen point goes with the text: here the old address, later a
    // tapped tip. Typing hides it again.
    okButton_->setHidden(false);
  } else {
    okButton_->setHidden(true);
  }

  kit::NotificationCenter::defaultCenter().addObserver(
      this, kit::kKeyboardWillHideNotification,
      kit::guard(weak, [this](const kit::Notification&) { keyBoardWillHide(); }));
}

VZBaseVC::PageAppearance VZOrderToHomeMarkLocationVC::pageAppearance() const {
  return {"进入添加店铺地址地图页面", "离开添加店铺地址地图页面"};
}

void VZOrderToHomeMarkLocationVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (mapView_) mapView_->setShowsUserLocation(false);
  // Being on the window, the notice would otherwise stay in view over the next page.
  if (emptyTipsImgView_) emptyTipsImgView_->removeFromSuperview();
}

void VZOrderToHomeMarkLocationVC::createEmptyTips() {
  const double W = screenSize().width;
  emptyTipsImgView_ = vzview::picture({0, kContentTop, W, 68}, kit::Image::imageNamed("tishi_bg1"));
  emptyTipsImgView_->setAlpha(0.6);
  auto label = vzlabel::clear({15, 0, W - 30, 68}, vzfont::appFont(15), kit::Color::whiteColor());
  label->setNumberOfLines(2);
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText("没有搜索到相关结果\n请您选择用地图标注您所在位置");
  emptyTipsImgView_->addSubview(label);
  emptyTipsImgView_->setHidden(true);
  // The window may not be available yet; showEmptyTips tries again when the notice is needed.
  if (auto tips = ::window(*this)) {
    tips->addSubview(emptyTipsImgView_);
    tips->bringSubviewToFront(emptyTipsImgView_);
  }
}

void VZOrderToHomeMarkLocationVC::showEmptyTips() {
  // The notice lies above the keyboard, on the window of the tips.
  if (!emptyTipsImgView_->superview())
    if (auto tips = ::window(*this)) tips->addSubview(emptyTipsImgView_);
  if (auto parent = emptyTipsImgView_->superview()) parent->bringSubviewToFront(emptyTipsImgView_);
  emptyTipsImgView_->setHidden(false);
}

void VZOrderToHomeMarkLocationVC::centrePin() {
  const kit::Size map = mapView_->bounds().size;
  // On a map of 320 by 198 the picture's middle lands at 163, 89. The map's true centre at 160,
  // 99, where the nearby search looks, then lies in the picture's lower half.
  locationImageView_->setCenter({map.width / 2 + 3, map.height / 2 - 10});
}

// Layouts.

void VZOrderToHomeMarkLocationVC::setMapStateForBegin() {
  // The starting layout, with the map strip above the nearby list. On a screen of 320 by 568 the
  // strip runs from 110 to 308 and the list fills the remaining 260.
  const kit::Size size = screenSize();
  const double W = size.width, H = size.height, strip = stripHeight();
  mapView_->setHidden(false);
  mapView_->setFrame({0, kContentTop, W, strip});
  locationImageView_->setHidden(false);
  centrePin();
  searchView_->setHidden(true);
  backSelfView_->setHidden(false);
  // Leaves 14 between the button and the strip's lower edge, the same gap the large map keeps to
  // the screen's end.
  backSelfView_->setFrame({5, 46 + strip, 50, 50});
  mapResultView_->setHidden(false);
  mapResultView_->setFrame({0, kContentTop + strip, W, H - kContentTop - strip});
  backgroundView_->setHidden(true);
  if (emptyTipsImgView_) emptyTipsImgView_->setHidden(true);
  isBigMapView_ = false;
}

// For a field in use but empty: the map and nearby list stay where they are under the dimmed
// layer, and with no text there is nothing to confirm.
void VZOrderToHomeMarkLocationVC::setMapStateForEmptySearch() {
  mapView_->setHidden(false);
  locationImageView_->setHidden(false);
  searchView_->setHidden(true);
  backSelfView_->setHidden(false);
  mapResultView_->setHidden(false);
  backgroundView_->setHidden(false);
  if (emptyTipsImgView_) emptyTipsImgView_->setHidden(true);
  okButton_->setHidden(true);
}

// Leaves the tips as the main content below the field. Frames are not touched here, so returning
// to the map goes through the starting or large layout, which set them.
void VZOrderToHomeMarkLocationVC::setMapStateForContentSearch() {
  mapView_->setHidden(true);
  locationImageView_->setHidden(true);
  searchView_->setHidden(false);
  backSelfView_->setHidden(true);
  mapResultView_->setHidden(true);
  backgroundView_->setHidden(true);
  if (emptyTipsImgView_) emptyTipsImgView_->setHidden(true);
}

void VZOrderToHomeMarkLocationVC::setMapStateForBigMap() {
  const kit::Size size = screenSize();
  const double W = size.width, H = size.height;
  mapView_->setHidden(false);
  mapView_->setFrame({0, kContentTop, W, H - kContentTop});
  locationImageView_->setHidden(false);
  centrePin();
  searchView_->setHidden(true);
  backSelfView_->setHidden(false);
  backSelfView_->setFrame({5, H - 64, 50, 50});
  mapResultView_->setHidden(true);
  // Parked just below the screen, so that the animation in changeLocation can slide it up into
  // place.
  mapResultView_->setFrame({0, H, W, H - kContentTop - stripHeight()});
  backgroundView_->setHidden(true);
  if (emptyTipsImgView_) emptyTipsImgView_->setHidden(true);
  // From now on a map move by the user brings back the small layout, and late keyword tips are
  // ignored.
  isBigMapView_ = true;
}

// Locating and the nearby search.

void VZOrderToHomeMarkLocationVC::didUpdateUserLocation(MAMapView&, const std::shared_ptr<MAUserLocation>& userLocation,
                                                        bool updatingLocation) {
  // The map is centred on the user once. Later fixes are dropped, so they neither pull the map
  // away from where the user moved it nor update currentLocation_.
  if (!updatingLocation || !isOnlyOneLocation_ || !userLocation) return;
  currentLocation_ = userLocation->coordinate();
  hasLocationFix_ = true;
  // While an address is being edited the map stays on it; the fix is still stored for the button
  // that returns to the user's position.
  if (!isOldAddress_) mapView_->setCenterCoordinate(currentLocation_, true);
  isOnlyOneLocation_ = false;
}

void VZOrderToHomeMarkLocationVC::didFailToLocateUserWithError(MAMapView&, const std::optional<kit::Error>&) {
  showErrorTip(*this, "定位失败，请手动地图标记");
}

void VZOrderToHomeMarkLocationVC::didAddAnnotationViews(MAMapView& map,
                                                        const std::vector<std::shared_ptr<MAAnnotationView>>& views) {
  if (views.empty() || !views.front()) return;
  // Only the user's own position marker is styled; other annotations pass through unchanged.
  if (!std::dynamic_pointer_cast<MAUserLocation>(views.front()->annotation())) return;
  MAUserLocationRepresentation representation;
  representation.fillColor = colorWithHex(0x0092FF).withAlpha(0.3);
  representation.showsAccuracyRing = true;
  map.updateUserLocationRepresentation(representation);
  views.front()->setCalloutOffset({0, 0});
}

void VZOrderToHomeMarkLocationVC::backSelfLocation() {
  // Nowhere to go before the first location fix.
  if (!hasLocationFix_) return;
  mapView_->setCenterCoordinate(currentLocation_, true);
}

void VZOrderToHomeMarkLocationVC::regionDidChangeAnimated(MAMapView& map, bool) {
  // A move of the large map that the page did not start means the user is looking elsewhere, so
  // changeLocation is told to shrink the map.
  if (!isFromTapToBigMap_ && isBigMapView_)
    kit::NotificationCenter::defaultCenter().post(kChangeLocationNotification, {});
  // The mark covers a single move: the first one after a tapped tip uses it up, and the next
  // counts as the user's.
  isFromTapToBigMap_ = false;
  const kit::Size size = map.bounds().size;
  // The middle of the view is converted to a coordinate, so the search follows the map and not the
  // user's position.
  searchAroundWithLocation(map.convertPointToCoordinate({size.width / 2, size.height / 2}, &map));
  localAnimation();
}

void VZOrderToHomeMarkLocationVC::searchAroundWithLocation(kit::LocationCoordinate2D location) {
  aroundSearchRequest_->location = AMapGeoPoint::locationWithLatitude(location.latitude, location.longitude);
  aroundSearchRequest_->types = "地名地址信息|商务住宅";
  aroundSearchRequest_->sortrule = 0;
  aroundSearchRequest_->requireExtension = false;
  // Sends a copy, because the next map move overwrites aroundSearchRequest_. The answer then still
  // carries the location it was asked for, which onPOISearchDone compares.
  search_->AMapPOIAroundSearch(std::make_shared<AMapPOIAroundSearchRequest>(*aroundSearchRequest_));
}

void VZOrderToHomeMarkLocationVC::onPOISearchDone(const AMapPOIAroundSearchRequest& request,
                                                  const AMapPOISearchResponse& response) {
  std::vector<AMapPOI> places;
  // Around the address being edited, that address is the current place, ahead of its neighbours.
  constexpr double kSamePlace = 1e-5;
  // Compared within a hundred-thousandth of a degree, about a metre of latitude, since the point
  // has been through the map's conversion and may not come back exactly. 31.230004 matches 31.23,
  // while 31.2301 does not.
  if (isOldAddress_ && std::abs(request.location.latitude - oldCoordinate_.latitude) < kSamePlace &&
      std::abs(request.location.longitude - oldCoordinate_.longitude) < kSamePlace)
    places.push_back(oldPlace());
  places.insert(places.end(), response.pois.begin(), response.pois.end());
  // An empty answer leaves the previous places on show.
  if (places.empty()) return;
  POISearchArray_ = std::move(places);
  mapResultView_->reloadSearchArray(POISearchArray_);
}

AMapPOI VZOrderToHomeMarkLocationVC::oldPlace() const {
  const auto& util = *VZStringUtil::shareInstance();
  const std::string address = oldCommonAddress_.value_or("");
  // A place without a title of its own is listed under its address.
  const std::string name = util.isNONil(oldTitleAddress_) ? *oldTitleAddress_ : address;
  return {name, address, {oldCoordinate_.latitude, oldCoordinate_.longitude}};
}

void VZOrderToHomeMarkLocationVC::localAnimation() {
  auto bounce = kit::KeyframeAnimation::animationWithKeyPath("transform.translation.y");
  // Three hops of 12, 8 and 4 upwards, each ending at 0. Since the last value is 0, keeping the
  // finished animation in place does not shift the pin.
  bounce->setValues(std::vector<kit::Value>{-12.0, 0.0, -8.0, 0.0, -4.0, 0.0});
  bounce->setKeyTimes({0, 0.2, 0.4, 0.6, 0.7, 0.8});
  bounce->setDuration(0.8);
  bounce->setCumulative(true);
  bounce->setRepeatCount(1);
  bounce->setTimingFunction(kit::MediaTimingFunction::named("easeIn"));
  bounce->setRemovedOnCompletion(false);
  bounce->setFillMode(kit::FillMode::Forwards);
  locationImageView_->layer()->addAnimation(bounce, "ShakeAnimation");
}

// Keyword tips.

std::string VZOrderToHomeMarkLocationVC::fieldText() const {
  return GeoView_->detailTextField()->text();
}

bool VZOrderToHomeMarkLocationVC::fieldHasContent() const {
  return VZStringUtil::shareInstance()->isNONil(fieldText());
}

bool VZOrderToHomeMarkLocationVC::textFieldShouldBeginEditing(kit::TextField&) {
  // Text already in the field, such as the old address, is searched as soon as editing starts,
  // without waiting for a keystroke.
  if (fieldHasContent()) {
    setMapStateForContentSearch();
    createInputSearchData();
  } else {
    setMapStateForEmptySearch();
  }
  return true;
}

void VZOrderToHomeMarkLocationVC::textFieldChanged() {
  // The edited text no longer belongs to the point in selectLocation_, so it cannot be confirmed
  // until a tip is picked.
  okButton_->setHidden(true);
  if (fieldHasContent()) {
    setMapStateForContentSearch();
    createInputSearchData();
  } else {
    setMapStateForEmptySearch();
  }
}

bool VZOrderToHomeMarkLocationVC::textFieldShouldReturn(kit::TextField& field) {
  // With text in the field the tips stay on screen and only the keyboard goes.
  if (!fieldHasContent()) setMapStateForBegin();
  field.resignFirstResponder();
  return true;
}

void VZOrderToHomeMarkLocationVC::tapHiddenView() {
  GeoView_->detailTextField()->resignFirstResponder();
  setMapStateForBegin();
}

void VZOrderToHomeMarkLocationVC::keyBoardWillHide() {
  // Takes the dimmed layer away whenever the keyboard leaves, whichever control caused it.
  backgroundView_->setHidden(true);
  GeoView_->detailTextField()->resignFirstResponder();
}

void VZOrderToHomeMarkLocationVC::tableviewIsScrollview() {
  // Dropping the keyboard leaves the whole list visible while it is scrolled.
  GeoView_->detailTextField()->resignFirstResponder();
}

void VZOrderToHomeMarkLocationVC::createInputSearchData() {
  // Each search carries its own keyword, so a late answer can be told from the current one.
  auto request = std::make_shared<AMapInputTipsSearchRequest>();
  request->keywords = fieldText();
  request->city = city_;
  search_->AMapInputTipsSearch(request);
}

void VZOrderToHomeMarkLocationVC::onInputTipsSearchDone(const AMapInputTipsSearchRequest& request,
                                                        const AMapInputTipsSearchResponse& response) {
  // Once a tip is tapped the large map is up, and an answer arriving now would cover it with the
  // list again.
  if (isBigMapView_) return;
  // An answer for a keyword no longer in the field is late: newer tips stand.
  if (request.keywords != fieldText()) return;
  if (response.tips.empty()) {
    // Must come before the notice is shown, because this layout hides it.
    setMapStateForBegin();
    showEmptyTips();
    return;
  }
  setMapStateForContentSearch();
  emptyTipsImgView_->setHidden(true);
  // Tips without a location are left out, as tapping one would give the map nothing to centre on.
  InputTipsSearchArray_.clear();
  for (const auto& tip : response.tips)
    if (tip.location) InputTipsSearchArray_.push_back(tip);
  searchView_->reloadSearchArray(InputTipsSearchArray_);
}

void VZOrderToHomeMarkLocationVC::clickItemSearch(const AMapTip& tip) {
  auto field = GeoView_->detailTextField();
  field->resignFirstResponder();
  field->setText(tip.name);
  if (tip.location) selectLocation_ = {tip.location->latitude, tip.location->longitude};
  okButton_->setHidden(false);
  // Set before the map is centred below, so that this move is not taken for the user's and does
  // not shrink the map at once.
  isFromTapToBigMap_ = true;
  // Registered at the first tapped tip and once only; registering on each tap would run
  // changeLocation several times for one move.
  if (!observesChangeLocation_) {
    observesChangeLocation_ = true;
    kit::NotificationCenter::defaultCenter().addObserver(
        this, kChangeLocationNotification,
        kit::guard(weakSelf<VZOrderToHomeMarkLocationVC>(), [this](const kit::Notification&) { changeLocation(); }));
  }
  // The map gets its large frame before it is centred, so the point ends up in the middle of that
  // frame.
  setMapStateForBigMap();
  mapView_->setCenterCoordinate(selectLocation_, false);
}

void VZOrderToHomeMarkLocationVC::changeLocation() {
  if (!isBigMapView_) return;
  // Puts the large frames in place again, so the animation to the starting layout has a definite
  // beginning.
  setMapStateForBigMap();
  kit::View::animateWithDuration(
      1.0, 0, 0, [this] { setMapStateForBegin(); }, nullptr);
  isBigMapView_ = false;
}

// Handing back.

void VZOrderToHomeMarkLocationVC::handBack(kit::LocationCoordinate2D coordinate, const std::string& address) {
  // Once only: a second answer (确定 tapped twice, a row tapped while the page leaves) would pop the
  // opener too, with what was typed there.
  auto nav = navigationController();
  if (handedBack_ || (nav && nav->topViewController() != self<kit::ViewController>())) return;
  handedBack_ = true;
  // The field as it was opened keeps the address's own title.
  const bool untouched = isOldAddress_ && fieldText() == shownOldText_ && oldTitleAddress_;
  // For an address titled "家" whose field shows the street, an unchanged field hands back "家";
  // after an edit the field's own text is the title.
  const std::string title = untouched ? *oldTitleAddress_ : fieldText();
  // The opener gets its answer before the page is popped.
  if (auto d = delegate()) d->clicktOkMark(coordinate, title, address);
  if (nav) nav->popViewControllerAnimated(true);
}

void VZOrderToHomeMarkLocationVC::clickItemResult(const AMapPOI& poi) {
  // Comes first, because handBack takes the title from the field. For the old address the name is
  // already its own title, so that is kept too.
  GeoView_->detailTextField()->setText(poi.name);
  selectLocation_ = {poi.location.latitude, poi.location.longitude};
  commonAddress_ = poi.address;
  handBack(selectLocation_, commonAddress_);
}

void VZOrderToHomeMarkLocationVC::okAction() {
  if (!fieldHasContent()) {
    showErrorTip(*this, "您还没有填写详细地址哦");
    return;
  }
  // Latitude 0 means that no point has been picked, so there is nothing to look up.
  if (selectLocation_.latitude == 0) {
    showErrorTip(*this, "您输入的地址无法解析，请手动地图标记");
    return;
  }
  auto request = std::make_shared<AMapReGeocodeSearchRequest>();
  request->location = AMapGeoPoint::locationWithLatitude(selectLocation_.latitude, selectLocation_.longitude);
  request->radius = 100;
  request->requireExtension = true;
  // The page does not leave yet: the address text comes with the answer, and onReGeocodeSearchDone
  // does the handing back.
  search_->AMapReGoecodeSearch(request);
}

void VZOrderToHomeMarkLocationVC::onReGeocodeSearchDone(const AMapReGeocodeSearchRequest&,
                                                        const AMapReGeocodeSearchResponse& response) {
  // Without a result the page stays open and the user can try again.
  if (!response.regeocode) return;
  // The coordinate is the one the user picked; the lookup contributes just the address text.
  handBack(selectLocation_, response.regeocode->formattedAddress);
}
