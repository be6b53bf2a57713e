#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "amap/AMapDeskPlaces.h"
#include "amap/MAAnnotation.h"
#include "amap/MAAnnotationView.h"
#include "amap/MAMapViewDelegate.h"
#include "kit/Forward.h"
#include "kit/core/Error.h"
#include "kit/location/LocationManager.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/View.h"

enum class MAMapType : int { Standard = 0, Satellite = 1 };
enum class MAUserTrackingMode : int { None = 0, Follow = 1, FollowWithHeading = 2 };

// A map drawn as a plain ground with the grid of its 256-point tiles, pins, the user's position
// and callouts, and on the ground what the desktop knows of it (amapdesk::groundMarks: no streets,
// the districts, the phone's place and the pins' names). Points and coordinates convert by Web Mercator (a world of 256
// × 2^zoom points) around the centre. The user's position comes from the map's own location manager while shown.
class MAMapView : public kit::View, public kit::LocationManagerDelegate, public kit::GestureRecognizerDelegate {
 public:
  ~MAMapView() override;
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<MAMapViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MAMapViewDelegate> d) { delegate_ = std::move(d); }

  MAMapType mapType() const { return mapType_; }
  void setMapType(MAMapType t) { mapType_ = t; }
  bool showsCompass() const { return showsCompass_; }
  void setShowsCompass(bool v) { showsCompass_ = v; }
  bool showsScale() const { return showsScale_; }
  void setShowsScale(bool v) { showsScale_ = v; }
  bool isZoomEnabled() const { return zoomEnabled_; }
  void setZoomEnabled(bool v) { zoomEnabled_ = v; }

  double zoomLevel() const { return zoom_; }
  void setZoomLevel(double zoom, bool animated = false);
  double minZoomLevel() const { return minZoom_; }
  void setMinZoomLevel(double z);
  double maxZoomLevel() const { return maxZoom_; }
  void setMaxZoomLevel(double z);

  kit::LocationCoordinate2D centerCoordinate() const;
  // Animated: reached on the clock over 0.25 s; the region change is told once at the end.
  void setCenterCoordinate(kit::LocationCoordinate2D coordinate, bool animated = false);
  // A point of `view` (none: the window) and the coordinate under it (convertPoint:toCoordinateFromView:
  // and convertCoordinate:toPointToView:, named apart from the view's own convertPoint).
  kit::LocationCoordinate2D convertPointToCoordinate(kit::Point point, const kit::View* view) const;
  kit::Point convertCoordinateToPoint(kit::LocationCoordinate2D coordinate, const kit::View* view) const;

  void addAnnotation(const std::shared_ptr<MAAnnotation>& annotation);
  void removeAnnotation(const std::shared_ptr<MAAnnotation>& annotation);
  const std::vector<std::shared_ptr<MAAnnotation>>& annotations() const { return annotations_; }
  std::shared_ptr<MAAnnotationView> viewForAnnotation(const std::shared_ptr<MAAnnotation>& annotation) const;
  // A view of a removed annotation kept under the identifier, or none.
  std::shared_ptr<MAAnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
  // Opens the callout of the annotation's view; one selection at a time.
  void selectAnnotation(const std::shared_ptr<MAAnnotation>& annotation, bool animated);
  void deselectAnnotation(const std::shared_ptr<MAAnnotation>& annotation, bool animated);
  std::vector<std::shared_ptr<MAAnnotation>> selectedAnnotations() const;

  bool showsUserLocation() const { return showsUserLocation_; }
  void setShowsUserLocation(bool shows);
  const std::shared_ptr<MAUserLocation>& userLocation() const { return userLocation_; }
  MAUserTrackingMode userTrackingMode() const { return trackingMode_; }
  void setUserTrackingMode(MAUserTrackingMode mode, bool animated = false);
  kit::LocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(kit::LocationAccuracy v) { desiredAccuracy_ = v; }
  kit::LocationDistance distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(kit::LocationDistance v) { distanceFilter_ = v; }
  void updateUserLocationRepresentation(const MAUserLocationRepresentation& representation);
  // The map's own location manager while the user's position is shown.
  const std::shared_ptr<kit::LocationManager>& locationManagerForTests() const { return locationManager_; }

  bool drawsContent() const override { return true; }
  void drawRect(const kit::Rect& rect) override;
  void layoutSubviews() override;
  // Leaving the window stops a running centre animation where it is.
  void willMoveToWindow(kit::Window* newWindow) override;

  // kit::LocationManagerDelegate
  bool didUpdateLocations(kit::LocationManager&, const std::vector<std::shared_ptr<kit::Location>>& locations) override;
  void didFailWithError(kit::LocationManager&, const kit::Error& error) override;
  // kit::GestureRecognizerDelegate: the map's drag works alongside the screen's recognisers.
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer&, kit::GestureRecognizer&) override {
    return true;
  }

 private:
  struct World {
    double x = 0, y = 0;
  };
  static World toWorld(kit::LocationCoordinate2D c, double zoom);
  static kit::LocationCoordinate2D fromWorld(World w, double zoom);
  void moveTo(kit::LocationCoordinate2D centre);
  void regionDidChange(bool animated);
  void stopAnimation();
  void onPan(kit::GestureRecognizer& pan);
  void placeAnnotationViews();
  std::shared_ptr<MAAnnotationView> makeView(const std::shared_ptr<MAAnnotation>& annotation);
  void markGround();

  std::weak_ptr<MAMapViewDelegate> delegate_;
  MAMapType mapType_ = MAMapType::Standard;
  bool showsCompass_ = true, showsScale_ = true, zoomEnabled_ = true;
  double zoom_ = 12, minZoom_ = 3, maxZoom_ = 19;
  kit::LocationCoordinate2D centre_{39.90923, 116.397428};
  std::shared_ptr<kit::Timer> animation_;
  std::shared_ptr<kit::PanGestureRecognizer> pan_;
  World panStart_;

  std::shared_ptr<kit::View> ground_;   // the ground's names, beneath the annotation views
  std::shared_ptr<kit::View> overlay_;  // holds the annotation views, beneath ordinary subviews
  std::optional<std::vector<amapdesk::KnownPlace>> places_;
  std::vector<std::shared_ptr<MAAnnotation>> annotations_;
  std::vector<std::pair<std::shared_ptr<MAAnnotation>, std::shared_ptr<MAAnnotationView>>> views_;
  std::multimap<std::string, std::shared_ptr<MAAnnotationView>> reusable_;

  bool showsUserLocation_ = false;
  std::shared_ptr<MAUserLocation> userLocation_;
  MAUserTrackingMode trackingMode_ = MAUserTrackingMode::None;
  kit::LocationAccuracy desiredAccuracy_ = kit::kLocationAccuracyBest;
  kit::LocationDistance distanceFilter_ = kit::kDistanceFilterNone;
  MAUserLocationRepresentation representation_;
  std::shared_ptr<kit::LocationManager> locationManager_;
};
