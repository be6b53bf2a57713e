#pragma once

#include <functional>
#include <string>
#include <vector>

#include "amap/AMapDeskPlaces.h"
#include "kit/core/Geometry.h"
#include "kit/location/Location.h"

// What the desktop's map writes on its ground. No street data ships here, so the map shows what
// the city data holds: the name of the district at its centre, the districts round it by the
// direction they lie in, the place the phone stands at (the settings' place), the places the desktop's host lends, and
// each pin's name and address beneath it, or, for a pin out of sight, its name by the direction it lies in.
namespace amapdesk {

struct GroundMark {
  enum class Kind { District, Neighbour, Place, Pin };
  Kind kind = Kind::District;
  std::string text;    // "徐汇区", "↗ 杨浦区", a pin's or place's name
  std::string detail;  // a pin's or place's address, or empty
  kit::Point at;       // where the mark stands in the map's points: a name's middle, a pin's point
  bool away = false;   // out of sight, at the map's edge by its direction
};

struct GroundPin {
  kit::LocationCoordinate2D coordinate;
  std::string title, subtitle;
  bool selected = false;  // its open callout names it while it is in sight
};

// The marks of a map of `size` points whose `toPoint` puts a coordinate in its points, centred on
// `centre`: the nearest district within reach names the centre; the four districts of its city
// nearest to it follow, each where it lies when in sight, else at the edge towards it; then the
// places that are not districts and the pins in sight, and the pins out of sight at the edge.
std::vector<GroundMark> groundMarks(kit::LocationCoordinate2D centre, kit::Size size,
                                    const std::function<kit::Point(kit::LocationCoordinate2D)>& toPoint,
                                    const std::vector<KnownPlace>& places, const std::vector<GroundPin>& pins);

}  // namespace amapdesk
