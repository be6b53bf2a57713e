#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "amap/AMapSearchAPI.h"
#include "amap/MAMapViewDelegate.h"
#include "booking/VZMapSearchResultDelegate.h"
#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "kit/location/Coordinate.h"
#include "ui/base/VZBaseVC.h"

class MAMapView;
class VZMapSearchResultView;
class VZOrderToHomeMarkLocationVCDelegate;
class VZSearchResultView;
class VZShopLocationGeoView;

// The map pin page ("服务地点"): a strip of map with a pin over its centre and the places near it
// underneath, a search bar with keyword tips in the user's city on top. A tapped nearby place is
// handed back at once; "确定" reverse-geocodes the marked location and hands it back with the
// formatted address. Four layouts: begin, empty search, content search and the big map after a
// tip was chosen (the next move of the map returns to begin).
class VZOrderToHomeMarkLocationVC : public VZBaseVC,
                                    public MAMapViewDelegate,
                                    public kit::TextFieldDelegate,
                                    public AMapSearchDelegate,
                                    public VZMapSearchResultDelegate,
                                    public VZSearchResultDelegate {
 public:
  static constexpr const char* kChangeLocationNotification = "ChangeLocationNotificationName";

  ~VZOrderToHomeMarkLocationVC() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void viewWillDisappear(bool animated) override;

  // Inputs, set before the page loads.
  std::shared_ptr<VZOrderToHomeMarkLocationVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZOrderToHomeMarkLocationVCDelegate> d) { delegate_ = std::move(d); }
  void setOldTitleAddress(std::optional<std::string> t) { oldTitleAddress_ = std::move(t); }
  void setOldCommonAddress(std::optional<std::string> a) { oldCommonAddress_ = std::move(a); }
  void setOldCoordinate(kit::LocationCoordinate2D c) { oldCoordinate_ = c; }
  // Recomputed at load: true exactly when the old coordinate has a latitude.
  void setIsOldAddress(bool v) { isOldAddress_ = v; }
  bool isOldAddress() const { return isOldAddress_; }

  // The layouts.
  void setMapStateForBegin();
  void setMapStateForEmptySearch();
  void setMapStateForContentSearch();
  void setMapStateForBigMap();

  void okAction();
  void backSelfLocation();
  void tapHiddenView();
  void keyBoardWillHide();
  void changeLocation();
  void textFieldChanged();
  void searchAroundWithLocation(kit::LocationCoordinate2D location);
  void localAnimation();

  // MAMapViewDelegate
  void regionDidChangeAnimated(MAMapView&, bool animated) override;
  void didUpdateUserLocation(MAMapView&, const std::shared_ptr<MAUserLocation>& userLocation,
                             bool updatingLocation) override;
  void didFailToLocateUserWithError(MAMapView&, const std::optional<kit::Error>& error) override;
  void didAddAnnotationViews(MAMapView&, const std::vector<std::shared_ptr<MAAnnotationView>>& views) override;
  // kit::TextFieldDelegate
  bool textFieldShouldBeginEditing(kit::TextField&) override;
  bool textFieldShouldReturn(kit::TextField&) override;
  // AMapSearchDelegate
  void onPOISearchDone(const AMapPOIAroundSearchRequest&, const AMapPOISearchResponse& response) override;
  void onInputTipsSearchDone(const AMapInputTipsSearchRequest& request,
                             const AMapInputTipsSearchResponse& response) override;
  void onReGeocodeSearchDone(const AMapReGeocodeSearchRequest&, const AMapReGeocodeSearchResponse& response) override;
  // The result lists.
  void clickItemResult(const AMapPOI& poi) override;
  void clickItemSearch(const AMapTip& tip) override;
  void tableviewIsScrollview() override;

  kit::LocationCoordinate2D selectLocation() const { return selectLocation_; }
  kit::LocationCoordinate2D currentLocation() const { return currentLocation_; }
  const std::string& city() const { return city_; }
  bool isBigMapView() const { return isBigMapView_; }
  const std::vector<AMapPOI>& POISearchArray() const { return POISearchArray_; }
  const std::vector<AMapTip>& InputTipsSearchArray() const { return InputTipsSearchArray_; }
  const std::shared_ptr<MAMapView>& mapView() const { return mapView_; }
  const std::shared_ptr<VZShopLocationGeoView>& GeoView() const { return GeoView_; }
  const std::shared_ptr<VZSearchResultView>& searchView() const { return searchView_; }
  const std::shared_ptr<VZMapSearchResultView>& mapResultView() const { return mapResultView_; }
  const std::shared_ptr<kit::ImageView>& locationImageView() const { return locationImageView_; }
  const std::shared_ptr<kit::View>& backSelfView() const { return backSelfView_; }
  const std::shared_ptr<kit::View>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<kit::ImageView>& emptyTipsImgView() const { return emptyTipsImgView_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }

 private:
  void createEmptyTips();
  void showEmptyTips();
  void createInputSearchData();
  void centrePin();
  bool fieldHasContent() const;
  std::string fieldText() const;
  void handBack(kit::LocationCoordinate2D coordinate, const std::string& address);
  // The address being edited as a nearby place: its title (or its address) at its old position.
  AMapPOI oldPlace() const;
  double stripHeight() const;

  std::weak_ptr<VZOrderToHomeMarkLocationVCDelegate> delegate_;
  std::optional<std::string> oldTitleAddress_, oldCommonAddress_;
  // What the search field was opened with for an old address.
  std::string shownOldText_;
  kit::LocationCoordinate2D oldCoordinate_;
  bool isOldAddress_ = false;

  kit::LocationCoordinate2D selectLocation_, currentLocation_;
  bool hasLocationFix_ = false;
  std::string commonAddress_;
  std::string city_;
  bool isBigMapView_ = false, isOnlyOneLocation_ = true, isFromTapToBigMap_ = false;
  bool observesChangeLocation_ = false;
  bool handedBack_ = false;
  std::vector<AMapPOI> POISearchArray_;
  std::vector<AMapTip> InputTipsSearchArray_;
  std::shared_ptr<AMapSearchAPI> search_;
  std::shared_ptr<AMapPOIAroundSearchRequest> aroundSearchRequest_;

  std::shared_ptr<MAMapView> mapView_;
  std::shared_ptr<VZShopLocationGeoView> GeoView_;
  std::shared_ptr<VZSearchResultView> searchView_;
  std::shared_ptr<VZMapSearchResultView> mapResultView_;
  std::shared_ptr<kit::ImageView> locationImageView_;
  std::shared_ptr<kit::View> backSelfView_;
  std::shared_ptr<kit::Button> backSelfLocationBtn_;
  std::shared_ptr<kit::View> backgroundView_;
  std::shared_ptr<kit::ImageView> emptyTipsImgView_;
  std::shared_ptr<kit::Button> okButton_;
};
