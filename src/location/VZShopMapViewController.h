#pragma once

#include <memory>
#include <string>

#include "amap/MAMapViewDelegate.h"
#include "kit/Forward.h"
#include "service/location/VZLocationModel.h"
#include "ui/base/VZBaseVC.h"

class MAMapView;
class MAPointAnnotation;

// One shop on a map: a red pin whose callout (name and address) opens by itself, the user's own
// position, and a "导航" button that hands a driving route to the shop to the system maps.
class VZShopMapViewController : public VZBaseVC, public MAMapViewDelegate, public locationDelegate {
 public:
  // The shop's name and its position in decimal degrees, as texts.
  void initWithTitle(const std::string& title, const std::string& lontitude, const std::string& latitude);
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<MAMapView>& mapView() const { return mapView_; }
  const std::string& latitude() const { return latitude_; }
  const std::string& shopAddress() const { return shopAddress_; }
  void setShopAddress(std::string address) { shopAddress_ = std::move(address); }
  const std::shared_ptr<MAPointAnnotation>& shopAnnotation() const { return shopAnnotation_; }

  // Opens the shop's pin callout.
  void showCallout();
  // The "导航" button: a driving route from the user's position to the shop.
  void rightBtnAction();

  // MAMapViewDelegate
  std::shared_ptr<MAAnnotationView> viewForAnnotation(MAMapView& map,
                                                      const std::shared_ptr<MAAnnotation>& annotation) override;
  // locationDelegate: the answers are not used; the map shows the user's position itself.
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>&) override {}

 private:
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<MAMapView> mapView_;
  std::string shopName_, latitude_, lontitude_, shopAddress_;
  std::shared_ptr<MAPointAnnotation> shopAnnotation_;
};
