#pragma once

#include <memory>
#include <optional>
#include <string>

#include "amap/AMapSearchAPI.h"
#include "amap/MAMapViewDelegate.h"
#include "kit/Forward.h"
#include "kit/views/GestureRecognizer.h"
#include "location/VZShopLocationDelegate.h"
#include "location/seleectLocationDelegate.h"
#include "service/location/VZLocationModel.h"
#include "ui/base/VZBaseVC.h"

class MAMapView;
class MAPointAnnotation;

// The map on which a shop marks where it stands: a long press drops the one pin and names its
// place by reverse geocoding; "确定" hands the address and position to the delegate (the web
// page container) and closes once a pin was dropped. The province chooser moves the map to a
// chosen district; zoom and back-to-me buttons sit over the map.
class VZShopLocationController : public VZBaseVC,
                                 public MAMapViewDelegate,
                                 public AMapSearchDelegate,
                                 public seleectLocationDelegate,
                                 public locationDelegate,
                                 public kit::GestureRecognizerDelegate {
 public:
  void initWithShowBackButton(bool isShowBackButton) override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::shared_ptr<VZShopLocationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZShopLocationDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<MAMapView>& mapView() const { return mapView_; }
  bool isSelectedAddress() const { return isSelectedAddress_; }
  const std::shared_ptr<kit::Button>& inButton() const { return inButton_; }
  const std::shared_ptr<kit::Button>& outButton() const { return outButton_; }
  const std::shared_ptr<kit::Button>& selectedBtn() const { return selectedBtn_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
  const std::optional<std::string>& province() const { return province_; }
  const std::optional<std::string>& city() const { return city_; }
  const std::optional<std::string>& district() const { return district_; }
  const std::optional<std::string>& formattedAddress() const { return formattedAddress_; }
  const std::shared_ptr<MAPointAnnotation>& longPrePoint() const { return longPrePoint_; }
  VZCoordinate currentLocation() const { return currentLocation_; }
  VZCoordinate coordinate() const { return coordinate_; }
  const std::shared_ptr<AMapSearchAPI>& search() const { return search_; }

  // Drops the pin where the long press began.
  void handleLongPress(kit::GestureRecognizer& gesture);
  void mapZoomIn();
  void mapZoomOut();
  void backSelfLocation();
  // Opens the province, city and district chooser.
  void provinceBtnClick();
  // The "确定" button.
  void OkBtnAction();

  // seleectLocationDelegate
  void selectedCity(const std::string& province, const std::string& city, const std::string& district) override;
  void onCitySelect(const std::string& province, const std::string& city, const std::string& district) override;
  // locationDelegate
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;
  void didMALocationFailWithError(const std::optional<kit::Error>& error) override;
  // AMapSearchDelegate
  void onReGeocodeSearchDone(const AMapReGeocodeSearchRequest& request,
                             const AMapReGeocodeSearchResponse& response) override;
  void onGeocodeSearchDone(const AMapGeocodeSearchRequest& request, const AMapGeocodeSearchResponse& response) override;
  // MAMapViewDelegate
  std::shared_ptr<MAAnnotationView> viewForAnnotation(MAMapView& map,
                                                      const std::shared_ptr<MAAnnotation>& annotation) override;
  // kit::GestureRecognizerDelegate: the long press works alongside the map's own gestures.
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer&, kit::GestureRecognizer&) override {
    return true;
  }

 private:
  void buildControls();
  void takeNames(const AMapAddressComponent& names);

  std::weak_ptr<VZShopLocationDelegate> delegate_;
  std::shared_ptr<MAMapView> mapView_;
  bool isSelectedAddress_ = false;
  std::shared_ptr<kit::Button> backSelfLocationBtn_, inButton_, outButton_, selectedBtn_, okButton_;
  std::optional<std::string> province_, city_, district_, formattedAddress_;
  std::shared_ptr<MAPointAnnotation> longPrePoint_;
  VZCoordinate currentLocation_, coordinate_;
  std::shared_ptr<AMapSearchAPI> search_;
  std::shared_ptr<AMapReGeocodeSearchRequest> longRegeoRequest_, currentRegeoRequest_;
  std::shared_ptr<AMapGeocodeSearchRequest> geoRequest_;
  std::shared_ptr<kit::LongPressGestureRecognizer> longPress_;
};
