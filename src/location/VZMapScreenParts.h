#pragma once

#include <memory>
#include <string>

#include "amap/MAMapView.h"
#include "kit/Forward.h"

// What the two map screens (the shop position picker and the shop map) build alike.
namespace vzmapscreen {
// A standard map without compass and scale that shows the user's position, filling `parent`
// (before system 7 it starts `oldSystemTop` points down), with its tracking mode and zoom.
std::shared_ptr<MAMapView> makeMap(kit::View& parent, double oldSystemTop, std::weak_ptr<MAMapViewDelegate> delegate,
                                   MAUserTrackingMode tracking, double zoom);
// The red pin of a point annotation that shows a callout and drops in, reused under the
// identifier; none for other annotations (the user's position keeps the map's own view).
std::shared_ptr<MAAnnotationView> pinView(MAMapView& map, const std::shared_ptr<MAAnnotation>& annotation,
                                          const std::string& identifier, bool draggable);
}  // namespace vzmapscreen
