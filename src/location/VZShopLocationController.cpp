/*
 * Lets the user mark a shop's place on a map and hands coordinate, address and names to a
 * delegate. Places come from three sources: the device's own position, a long press that drops a
 * pin, and a city picked from the lists. The first two set off a reverse geocode that fills in
 * address and names, with the pin taking precedence once it exists; the third moves the map by a
 * forward geocode. One request object is kept per source, and answers are matched to it by
 * address. The confirm button reports the gathered state and needs a pin to finish.
 */
#include "location/VZShopLocationController.h"

#include <algorithm>

#include "amap/AMapServices.h"
#include "amap/MAMapView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationBar.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/LongPressGestureRecognizer.h"
#include "location/VZMapScreenParts.h"
#include "location/VZSelectLocationController.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kPinIdentifier = "pointReuseIndetifier";

bool endsWith(const std::string& s, const std::string& suffix) {
  // The length test comes first, since the unsigned subtraction would wrap for a name shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The name less its last character when it ends in one of the suffixes.
void shorten(std::optional<std::string>& name, std::initializer_list<const char*> suffixes) {
  if (!name) return;
  for (const char* suffix : suffixes) {
    if (endsWith(*name, suffix)) {
      // Cuts bytes, not characters: 市 takes three bytes in UTF-8, so 深圳市 goes from nine bytes to
      // six and leaves 深圳. At most one suffix is removed, because the function returns after the
      // first match.
      name->resize(name->size() - std::string(suffix).size());
      return;
    }
  }
}

bool usable(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

// The look of the floating map buttons: white, rounded, a hairline border and a light shadow.
void floatingLook(kit::View& view) {
  view.setBackgroundColor(kit::Color::whiteColor());
  view.layer()->setCornerRadius(2);
  view.layer()->setBorderWidth(0.5);
  view.layer()->setBorderColor(colorWithHex(0xCDCDCD));
  view.layer()->setShadowColor(kit::Color::blackColor());
  view.layer()->setShadowOpacity(0.2);
  view.layer()->setShadowOffset({0, 0});
  view.layer()->setShadowRadius(2);
  view.setAlpha(0.85);
}

}  // namespace

void VZShopLocationController::initWithShowBackButton(bool isShowBackButton) {
  VZBaseVC::initWithShowBackButton(isShowBackButton);
  // Stands only until viewDidLoad sets its own title.
  setTitle("地图标注");
}

void VZShopLocationController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("标注店铺位置");
  // Both services get the key before the search object and the map are created, as those depend on
  // it.
  const std::string key = kit::Settings::shared().string("amap_api_key").value_or("");
  AMapSearchServices::sharedServices()->setApiKey(key);
  MAMapServices::sharedServices()->setApiKey(key);
  search_ = kit::make<AMapSearchAPI>();
  search_->setDelegate(weakSelf<VZShopLocationController>());

  mapView_ = vzmapscreen::makeMap(*view(), 64, weakSelf<VZShopLocationController>(), MAUserTrackingMode::None, 18.2);

  longPress_ = kit::make<kit::LongPressGestureRecognizer>();
  // The handler is tied to a weak pointer, so the recogniser, which the map holds, does not own
  // the screen.
  longPress_->initWithTarget(this, kit::guard(weakSelf<VZShopLocationController>(),
                                              [this](kit::GestureRecognizer& g) { handleLongPress(g); }));
  longPress_->setMinimumPressDuration(0.5);
  longPress_->setAllowableMovement(10);
  longPress_->setDelegate(weakSelf<VZShopLocationController>());
  mapView_->addGestureRecognizer(longPress_);

  buildControls();
  showTextTip(*this, "长按地图标记店铺的位置");
  // Started last, because a position answer uses mapView_ and search_ without testing them.
  VZLocationModel::shareIntance()->startMALocation(std::weak_ptr<locationDelegate>(self<VZShopLocationController>()));
}

void VZShopLocationController::buildControls() {
  const kit::Size size = view()->bounds().size;
  const double W = size.width, H = size.height;
  auto weak = weakSelf<VZShopLocationController>();
  // Wires a button to a member function through a weak pointer, so no button keeps the screen
  // alive.
  auto action = [&](kit::Button& button, void (VZShopLocationController::*fn)()) {
    button.addTarget(this, std::function<void()>(kit::guard(weak, [this, fn] { (this->*fn)(); })),
                     kit::ControlEventTouchUpInside);
  };

  // Without a navigation controller there is no place button, which is why each later use of
  // selectedBtn_ tests it first.
  if (auto nav = navigationController()) {
    const kit::Rect bar = nav->navigationBar()->frame();
    selectedBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // Placed from the bar's size: a bar of 375 by 44 puts the button at x 315 and y 9.
    selectedBtn_->setFrame({bar.size.width - 60, (bar.size.height - 20) / 2 - 3, 47, 29});
    selectedBtn_->setTitle("请选择", kit::ControlStateNormal);
    selectedBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    selectedBtn_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
    selectedBtn_->titleLabel()->setFont(vzfont::appFont(15));
    // The negative x puts the arrow just left of the button's own frame, clear of the title.
    auto drop = vzview::picture({-11, 11, 11, 6}, kit::Image::imageNamed("3tagStoreGrayDrop"));
    selectedBtn_->addSubview(drop);
    action(*selectedBtn_, &VZShopLocationController::provinceBtnClick);
    nav->navigationBar()->addSubview(selectedBtn_);
  }

  backSelfLocationBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // The lower controls are measured up from the bottom edge. With H at 667 this button spans 543
  // to 580, the zoom panel 502 to 587 and the confirm button 605 to 649, so none of them overlap
  // vertically with the confirm button.
  backSelfLocationBtn_->setFrame({20, H - 124, 37, 37});
  floatingLook(*backSelfLocationBtn_);
  backSelfLocationBtn_->setImage(kit::Image::imageNamed("3tagBackSelfLocation@2x"), kit::ControlStateNormal);
  action(*backSelfLocationBtn_, &VZShopLocationController::backSelfLocation);
  view()->addSubview(backSelfLocationBtn_);

  auto panel = kit::make<kit::View>();
  panel->initWithFrame({W - 60, H - 165, 37, 85});
  floatingLook(*panel);
  // The panel's 85 points split into 42 for zooming in, one for this divider's gap and 42 for
  // zooming out, which is why the lower button starts at 43.
  auto line = vzfeed::strip(panel, {3, 42, 37 - 6, 0.5}, 0xCDCDCD);
  inButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  inButton_->setFrame({0, 0, 37, 42});
  inButton_->setImage(kit::Image::imageNamed("3tagMapZoomIn@2x"), kit::ControlStateNormal);
  inButton_->setImage(kit::Image::imageNamed("3tagMapZoomInOff@2x"), kit::ControlStateHighlighted);
  action(*inButton_, &VZShopLocationController::mapZoomIn);
  panel->addSubview(inButton_);
  outButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  outButton_->setFrame({0, 43, 37, 42});
  outButton_->setImage(kit::Image::imageNamed("3tagMapZoomOut@2x"), kit::ControlStateNormal);
  outButton_->setImage(kit::Image::imageNamed("3tagMapZoomOutOff@2x"), kit::ControlStateHighlighted);
  action(*outButton_, &VZShopLocationController::mapZoomOut);
  panel->addSubview(outButton_);
  view()->addSubview(panel);

  okButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  okButton_->setFrame({20, H - 62, W - 40, 44});
  okButton_->setBackgroundColor(colorWithHex(0xFF4770));
  okButton_->layer()->setCornerRadius(4);
  okButton_->setTitle("确定", kit::ControlStateNormal);
  okButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  okButton_->titleLabel()->setFont(vzfont::appFont(16));
  action(*okButton_, &VZShopLocationController::OkBtnAction);
  view()->addSubview(okButton_);
}

void VZShopLocationController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入添加店铺地址地图页面");
  VZRoutes::hidesTabBar(true, true);
  if (selectedBtn_) selectedBtn_->setHidden(false);
}

void VZShopLocationController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开添加店铺地址地图页面");
  // The button sits in the navigation bar, which other screens share, so it must be hidden on
  // leaving and shown again in viewWillAppear.
  if (selectedBtn_) selectedBtn_->setHidden(true);
}

// ---- Own position ----

void VZShopLocationController::didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) {
  if (!userLocation) return;
  const VZCoordinate where = userLocation->coordinate();
  mapView_->setCenterCoordinate(where, true);
  // Updated even when a pin exists, so backSelfLocation returns to the user's place and not to the
  // pin.
  currentLocation_ = where;
  // Once a pin is on the map the pin's place is the one reported.
  if (!longPrePoint_) coordinate_ = where;
  // The request is made once and reused; onReGeocodeSearchDone recognises it by its address, so it
  // must stay a separate object from longRegeoRequest_.
  if (!currentRegeoRequest_) currentRegeoRequest_ = std::make_shared<AMapReGeocodeSearchRequest>();
  currentRegeoRequest_->location = AMapGeoPoint::locationWithLatitude(where.latitude, where.longitude);
  currentRegeoRequest_->radius = 100;
  search_->AMapReGoecodeSearch(currentRegeoRequest_);
}

void VZShopLocationController::didMALocationFailWithError(const std::optional<kit::Error>& error) {
  showLocationError(error);
}

// ---- Pin ----

void VZShopLocationController::handleLongPress(kit::GestureRecognizer& gesture) {
  // A long press goes through several states; acting on the first alone gives one pin per press.
  if (gesture.state() != kit::GestureRecognizerState::Began) return;
  const kit::Point point = gesture.locationInView(view().get());
  // Takes the earlier pin away, so the map carries at most one.
  if (longPrePoint_) mapView_->removeAnnotation(longPrePoint_);
  const VZCoordinate where = mapView_->convertPointToCoordinate(point, view().get());
  longPrePoint_ = kit::make<MAPointAnnotation>();
  longPrePoint_->setCoordinate(where);
  longPrePoint_->setTitle("选择的位置");
  coordinate_ = where;
  // A local copy, so the animation block adds this very pin even if longPrePoint_ has since been
  // replaced.
  auto pin = longPrePoint_;
  kit::View::animateWithDuration(
      0.3, [this, pin] { mapView_->addAnnotation(pin); },
      kit::guard(weakSelf<VZShopLocationController>(),
                 [this, where](bool) { mapView_->setCenterCoordinate(where, true); }));
  mapView_->selectAnnotation(pin, true);
  // OkBtnAction will not finish without this flag. Picking a city from the lists leaves it unset,
  // as that gives an area and not an exact place.
  isSelectedAddress_ = true;
  if (!longRegeoRequest_) longRegeoRequest_ = std::make_shared<AMapReGeocodeSearchRequest>();
  longRegeoRequest_->location = AMapGeoPoint::locationWithLatitude(where.latitude, where.longitude);
  longRegeoRequest_->radius = 100;
  search_->AMapReGoecodeSearch(longRegeoRequest_);
}

std::shared_ptr<MAAnnotationView> VZShopLocationController::viewForAnnotation(
    MAMapView& map, const std::shared_ptr<MAAnnotation>& annotation) {
  return vzmapscreen::pinView(map, annotation, kPinIdentifier, true);
}

void VZShopLocationController::takeNames(const AMapAddressComponent& names) {
  if (selectedBtn_) selectedBtn_->setTitle(names.district, kit::ControlStateNormal);
  province_ = names.province;
  // Municipalities have no separate city level, so the province name stands in: 北京市 becomes both
  // province and city.
  city_ = usable(names.city) ? names.city : names.province;
  district_ = names.district;
}

void VZShopLocationController::onReGeocodeSearchDone(const AMapReGeocodeSearchRequest& request,
                                                     const AMapReGeocodeSearchResponse& response) {
  // An answer without content leaves address, names and pin as they were.
  if (!response.regeocode) return;
  const AMapReGeocode& answer = *response.regeocode;
  // Compares addresses, not contents: both requests can hold the same coordinates, and only
  // identity tells a pin's answer from the user's own.
  if (&request == longRegeoRequest_.get()) {
    formattedAddress_ = answer.formattedAddress;
    if (longPrePoint_) {
      longPrePoint_->setSubtitle(answer.formattedAddress);
      // An open callout shows the new subtitle.
      const auto selected = mapView_->selectedAnnotations();
      if (std::find(selected.begin(), selected.end(), longPrePoint_) != selected.end()) {
        mapView_->deselectAnnotation(longPrePoint_, false);
        mapView_->selectAnnotation(longPrePoint_, false);
      }
    }
    takeNames(answer.addressComponent);
  } else if (&request == currentRegeoRequest_.get()) {
    // The user's own mark gets its address in either case; the pin check below guards only the
    // values to be reported.
    if (auto mark = mapView_->userLocation()) mark->setSubtitle(answer.formattedAddress);
    // With a pin on the map the pin's address and names stay.
    if (longPrePoint_) return;
    formattedAddress_ = answer.formattedAddress;
    // Without a usable district the earlier names and button title stay, though the address has
    // already been replaced.
    if (usable(answer.addressComponent.district)) takeNames(answer.addressComponent);
  }
}

// ---- A place from the lists ----

void VZShopLocationController::provinceBtnClick() {
  auto chooser = kit::make<VZSelectLocationController>();
  // This screen goes in twice: here as the page to return to, and below as the delegate that
  // receives the chosen names.
  chooser->initWithCallbackView(self<kit::ViewController>());
  chooser->setDelegate(weakSelf<VZShopLocationController>());
  pushVC(chooser);
}

void VZShopLocationController::selectedCity(const std::string& province, const std::string& city,
                                            const std::string& district) {
  onCitySelect(province, city, district);
}

void VZShopLocationController::onCitySelect(const std::string& province, const std::string& city,
                                            const std::string& district) {
  province_ = province;
  city_ = city;
  district_ = district;
  if (!geoRequest_) geoRequest_ = std::make_shared<AMapGeocodeSearchRequest>();
  // City and district are joined without the province: 深圳市 and 南山区 are searched as 深圳市南山区.
  geoRequest_->address = city + district;
  search_->AMapGeocodeSearch(geoRequest_);
  if (selectedBtn_) {
    // Black marks a chosen place, against the grey of the initial prompt.
    selectedBtn_->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
    selectedBtn_->setTitle(district, kit::ControlStateNormal);
  }
}

void VZShopLocationController::onGeocodeSearchDone(const AMapGeocodeSearchRequest& request,
                                                   const AMapGeocodeSearchResponse& response) {
  if (&request != geoRequest_.get()) return;
  // Must come before front(), which is undefined on an empty list. The names chosen in
  // onCitySelect stay even though the map does not move.
  if (response.geocodes.empty()) {
    showErrorTip(*this, "亲，更换地理位置失败！");
    return;
  }
  const AMapGeoPoint& where = response.geocodes.front().location;
  // Only the view moves, to the first match; the pin and coordinate_ keep their values.
  mapView_->setCenterCoordinate({where.latitude, where.longitude}, true);
}

// ---- Buttons ----

void VZShopLocationController::mapZoomOut() {
  mapView_->setZoomLevel(mapView_->zoomLevel() - 1, true);
  // The level is read back from the map, so the map's own limits count. With a range of 3 to 20,
  // reading 3 puts the dimmed picture on this button, while 19 restores both pictures. Just the
  // picture changes; the button still takes taps.
  if (mapView_->zoomLevel() == mapView_->minZoomLevel()) {
    outButton_->setImage(kit::Image::imageNamed("3tagMapZoomOutOff@2x"), kit::ControlStateNormal);
  } else if (mapView_->maxZoomLevel() > mapView_->zoomLevel()) {
    inButton_->setImage(kit::Image::imageNamed("3tagMapZoomIn@2x"), kit::ControlStateNormal);
    outButton_->setImage(kit::Image::imageNamed("3tagMapZoomOut@2x"), kit::ControlStateNormal);
  }
}

void VZShopLocationController::mapZoomIn() {
  mapView_->setZoomLevel(mapView_->zoomLevel() + 1, true);
  if (mapView_->zoomLevel() == mapView_->maxZoomLevel()) {
    inButton_->setImage(kit::Image::imageNamed("3tagMapZoomInOff@2x"), kit::ControlStateNormal);
  } else if (mapView_->minZoomLevel() < mapView_->zoomLevel()) {
    inButton_->setImage(kit::Image::imageNamed("3tagMapZoomIn@2x"), kit::ControlStateNormal);
    outButton_->setImage(kit::Image::imageNamed("3tagMapZoomOut@2x"), kit::ControlStateNormal);
  }
}

void VZShopLocationController::backSelfLocation() {
  mapView_->setCenterCoordinate(currentLocation_, true);
}

void VZShopLocationController::OkBtnAction() {
  // The delegate's calls or the pop may release the last other reference, so this one keeps the
  // members valid to the end.
  auto keep = self<VZShopLocationController>();
  // Stops here until a reverse geocode has delivered an address, which also guards the dereference
  // below.
  if (!usable(formattedAddress_)) {
    showErrorTip(*this, "解析的详细地址为空，请重新定位");
    return;
  }
  if (auto d = delegate()) d->getAddress(*formattedAddress_, coordinate_, province_, city_, district_);
  // Done after getAddress and before touchUp, so the first call gets full names and the second
  // short ones: 广东省, 深圳市, 南山区 become 广东, 深圳, 南山. The members keep the short form.
  shorten(province_, {"市", "省"});
  // The city list includes 省 because takeNames may have put a province name into city_; 市 is in
  // the province list for municipalities.
  shorten(city_, {"市", "省"});
  shorten(district_, {"市", "区", "县"});
  if (!isSelectedAddress_) {
    showErrorTip(*this, "你还没有选择店铺地址");
    return;
  }
  if (auto d = delegate()) d->touchUp(coordinate_, province_, city_, district_);
  // Cleared before leaving, so touchUp is not sent again without a new long press.
  isSelectedAddress_ = false;
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
