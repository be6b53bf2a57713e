/*
 * Shows one shop as a pin on a map and starts a driving route to it. The position texts given to
 * initWithTitle feed both the pin, built once in viewDidLoad, and the route, which parses them
 * again on each tap. When the map asks for the pin's view, a short delay leads to showCallout;
 * leaving the screen cancels a call still waiting. The route button sits on the navigation bar
 * rather than in this screen's view, so appearing and disappearing must show and hide it.
 */
#include "location/VZShopMapViewController.h"

#include <cstdio>
#include <cstdlib>

#include "amap/MAMapView.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/location/MapItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "location/VZMapScreenParts.h"
#include "umeng/MobClick.h"

namespace {
constexpr const char* kShopPinIdentifier = "pointReuseIndetifiershop";
}  // namespace

// Longitude comes before latitude here, the reverse of the coordinate pairs built below. The texts
// are kept unparsed; atof later reads a text that does not start with a number as 0. An address
// must be set before the view loads, because viewDidLoad copies it into the pin once.
void VZShopMapViewController::initWithTitle(const std::string& title, const std::string& lontitude,
                                            const std::string& latitude) {
  initWithShowBackButton(true);
  shopName_ = title;
  lontitude_ = lontitude;
  latitude_ = latitude;
}

void VZShopMapViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(shopName_);
  VZLocationModel::shareIntance()->startMALocation(std::weak_ptr<locationDelegate>(self<VZShopMapViewController>()));

  // The map stays on the shop; the person's own position shows where it falls, not followed.
  mapView_ = vzmapscreen::makeMap(*view(), 44, weakSelf<VZShopMapViewController>(), MAUserTrackingMode::None, 18.1);

  if (auto nav = navigationController()) {
    const kit::Rect bar = nav->navigationBar()->frame();
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // On a bar 320 wide and 44 high this gives x = 320 - 10 - 47 = 263 and y = (44 - 29) / 2 =
    // 7.5.
    rightBtn_->setFrame({bar.size.width - 10 - 47, (bar.size.height - 29) / 2, 47, 29});
    rightBtn_->setTitle("导航", kit::ControlStateNormal);
    rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
    rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    rightBtn_->setTitleColor(colorWithHex(0x999999), kit::ControlStateHighlighted);
    rightBtn_->addTarget(
        this, std::function<void()>(kit::guard(weakSelf<VZShopMapViewController>(), [this] { rightBtnAction(); })),
        kit::ControlEventTouchUpInside);
    nav->navigationBar()->addSubview(rightBtn_);
  }

  shopAnnotation_ = kit::make<MAPointAnnotation>();
  // The pin holds floats, which near 120 degrees step by about 0.000008; rightBtnAction keeps the
  // same texts as doubles.
  shopAnnotation_->setCoordinate(
      {static_cast<float>(std::atof(latitude_.c_str())), static_cast<float>(std::atof(lontitude_.c_str()))});
  shopAnnotation_->setTitle(shopName_);
  shopAnnotation_->setSubtitle(shopAddress_);
  mapView_->addAnnotation(shopAnnotation_);
  mapView_->setCenterCoordinate(shopAnnotation_->coordinate(), true);
}

void VZShopMapViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::event("entermapaddresspage");
  MobClick::beginLogPageView("进入地址地图页面");
  if (rightBtn_) rightBtn_->setHidden(false);
}

void VZShopMapViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (rightBtn_) rightBtn_->setHidden(true);
  // The target and the name must match those given to performAfter in viewForAnnotation, or the
  // waiting call is not found.
  kit::RunLoop::main().cancelPerforms(this, "showCallout");
  MobClick::endLogPageView("离开地址地图页面");
}

std::shared_ptr<MAAnnotationView> VZShopMapViewController::viewForAnnotation(
    MAMapView& map, const std::shared_ptr<MAAnnotation>& annotation) {
  auto pin = vzmapscreen::pinView(map, annotation, kShopPinIdentifier, false);
  // An annotation for which pinView gives no view gets none here either, and no callout is
  // scheduled for it.
  if (!pin) return nullptr;
  // The map receives the pin's view only when this method returns, so the selection has to wait
  // until afterwards.
  kit::RunLoop::main().performAfter(0.1, kit::guard(weakSelf<VZShopMapViewController>(), [this] { showCallout(); }),
                                    this, "showCallout");
  return pin;
}

void VZShopMapViewController::showCallout() {
  if (mapView_ && shopAnnotation_) mapView_->selectAnnotation(shopAnnotation_, true);
}

void VZShopMapViewController::rightBtnAction() {
  const double lat = std::atof(latitude_.c_str()), lon = std::atof(lontitude_.c_str());
  // From system version 6 the route goes to the system maps as two map items; older systems get a
  // web address with the same end points.
  if (kit::Device::current().systemVersionNumber() >= 6) {
    auto start = kit::MapItem::mapItemForCurrentLocation();
    auto placemark = kit::make<kit::Placemark>();
    placemark->initWithCoordinate({lat, lon}, {});
    auto destination = kit::make<kit::MapItem>();
    destination->initWithPlacemark(placemark);
    destination->setName(shopName_);
    kit::MapItem::openMapsWithItems({start, destination},
                                    {{kit::kLaunchOptionsDirectionsModeKey, kit::kLaunchOptionsDirectionsModeDriving},
                                     {kit::kLaunchOptionsShowsTrafficKey, "YES"}});
    return;
  }
  kit::LocationCoordinate2D from{};
  if (auto me = mapView_ ? mapView_->userLocation() : nullptr) from = me->coordinate();
  char query[160];
  // Coordinates in range take at most 11 characters each, as in -180.000000, so with 23 fixed
  // characters the query needs at most 67 of the 160 bytes.
  std::snprintf(query, sizeof query, "saddr=%f,%f&daddr=%f,%f&dirfl=d", from.latitude, from.longitude, lat, lon);
  const std::string host = kit::Settings::shared().string("web_maps_host").value_or("");
  kit::Application::sharedApplication().openURL(host + "/maps?" + query);
}
