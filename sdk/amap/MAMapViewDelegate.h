#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/core/Error.h"

class MAAnnotation;
class MAAnnotationView;
class MAUserLocation;
class MAMapView;

class MAMapViewDelegate {
 public:
  virtual ~MAMapViewDelegate() = default;
  // The view for an added annotation; none: the map's default view.
  virtual std::shared_ptr<MAAnnotationView> viewForAnnotation(MAMapView&, const std::shared_ptr<MAAnnotation>&) {
    return nullptr;
  }
  virtual void didAddAnnotationViews(MAMapView&, const std::vector<std::shared_ptr<MAAnnotationView>>& views) {
    (void)views;
  }
  // Once per change of centre or zoom, when it is done (the end of an animation or a drag).
  virtual void regionDidChangeAnimated(MAMapView&, bool animated) { (void)animated; }
  virtual void didUpdateUserLocation(MAMapView&, const std::shared_ptr<MAUserLocation>& userLocation,
                                     bool updatingLocation) {
    (void)userLocation, (void)updatingLocation;
  }
  virtual void didFailToLocateUserWithError(MAMapView&, const std::optional<kit::Error>& error) { (void)error; }
};
