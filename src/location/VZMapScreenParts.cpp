/*
 * Holds the map setup and the pin creation as free functions. makeMap adds the map to the parent
 * and also returns it, while pinView serves one annotation at a time from the map's reuse queue.
 */
#include "location/VZMapScreenParts.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/system/Device.h"

namespace vzmapscreen {

std::shared_ptr<MAMapView> makeMap(kit::View& parent, double oldSystemTop, std::weak_ptr<MAMapViewDelegate> delegate,
                                   MAUserTrackingMode tracking, double zoom) {
  const kit::Size size = parent.bounds().size;
  auto map = kit::make<MAMapView>();
  // Before system 7 the map starts below oldSystemTop: with 44 in a 375 by 667 parent it is 623
  // high.
  map->initWithFrame(vzsystem::isSystem7OrLater() ? kit::Rect{0, 0, size.width, size.height}
                                                  : kit::Rect{0, oldSystemTop, size.width, size.height - oldSystemTop});
  map->setDelegate(std::move(delegate));
  map->setMapType(MAMapType::Standard);
  map->setShowsCompass(false);
  map->setShowsScale(false);
  map->setShowsUserLocation(true);
  map->setUserTrackingMode(tracking);
  map->setZoomLevel(zoom, true);
  parent.addSubview(map);
  return map;
}

std::shared_ptr<MAAnnotationView> pinView(MAMapView& map, const std::shared_ptr<MAAnnotation>& annotation,
                                          const std::string& identifier, bool draggable) {
  if (!std::dynamic_pointer_cast<MAPointAnnotation>(annotation)) return nullptr;
  auto pin =
      std::dynamic_pointer_cast<MAPinAnnotationView>(map.dequeueReusableAnnotationViewWithIdentifier(identifier));
  // The cast also gives null for a queued view of another type, so a new pin is made then too.
  if (!pin) {
    pin = kit::make<MAPinAnnotationView>();
    pin->initWithAnnotation(annotation, identifier);
    pin->setCanShowCallout(true);
    pin->setAnimatesDrop(true);
    pin->setDraggable(draggable);
  } else {
    // A reused pin keeps the draggable value it was created with, so one identifier should go with
    // one value.
    pin->setAnnotation(annotation);
  }
  pin->setPinColor(MAPinAnnotationColor::Red);
  return pin;
}

}  // namespace vzmapscreen
