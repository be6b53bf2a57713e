/*
 * Works out what text a map shows on its ground and where, without drawing anything. The centre
 * picks a district, the district picks its neighbours, and then the other places and the pins are
 * added. A helper turns anything out of sight into an arrow and a name at the edge. The order of
 * the result matters, since the map view lays the marks out in turn and drops names that would
 * overlap earlier ones.
 */
#include "amap/MAMapGround.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace amapdesk {

namespace {

// How far from its centre a point still lies in a district the map names, and how many of the
// districts round it the map points to.
constexpr double kDistrictReach = 50000;
constexpr size_t kNeighbours = 4;
// A mark at the edge stands this far inside it.
constexpr double kEdgeInset = 28;

// Great-circle distance by the haversine formula on a sphere of radius 6371 km. The min keeps
// rounding from pushing the argument of asin above 1, which would give NaN.
double metresBetween(kit::LocationCoordinate2D a, kit::LocationCoordinate2D b) {
  const double rad = std::numbers::pi / 180, la1 = a.latitude * rad, la2 = b.latitude * rad;
  const double dla = la2 - la1, dlo = (b.longitude - a.longitude) * rad;
  const double h =
      std::sin(dla / 2) * std::sin(dla / 2) + std::cos(la1) * std::cos(la2) * std::sin(dlo / 2) * std::sin(dlo / 2);
  return 2 * 6371000 * std::asin(std::min(1.0, std::sqrt(h)));
}

kit::LocationCoordinate2D pointOf(const devchannel::Place& p) {
  return {p.latitude, p.longitude};
}

// The arrow of the direction from the map's middle to `p` (y grows downwards), one of eight.
const char* arrowTowards(kit::Point middle, kit::Point p) {
  static const char* const kArrows[] = {"→", "↘", "↓", "↙", "←", "↖", "↑", "↗"};
  const double angle = std::atan2(p.y - middle.y, p.x - middle.x);  // 0 east, π/2 south
  // Rounding gives -4 to 4 eighths of a turn, and adding 8 before the remainder avoids a negative
  // index. A point straight above has the angle -π/2, so -2 + 8 = 6, "↑"; -4 and 4 both end at 4,
  // "←".
  const int sector = static_cast<int>(std::lround(angle / (std::numbers::pi / 4)) + 8) % 8;
  return kArrows[sector];
}

bool inSight(kit::Point p, kit::Size size) {
  return p.x >= kEdgeInset && p.y >= kEdgeInset && p.x <= size.width - kEdgeInset && p.y <= size.height - kEdgeInset;
}

// Where the line from the middle towards `p` meets the map's edge, inset.
kit::Point atTheEdge(kit::Point middle, kit::Point p, kit::Size size) {
  const double dx = p.x - middle.x, dy = p.y - middle.y;
  const double halfW = std::max(1.0, size.width / 2 - kEdgeInset), halfH = std::max(1.0, size.height / 2 - kEdgeInset);
  // The nearer of the two edges limits the scale. On a 400 by 300 map, a point 400 to the right of
  // the middle gets t = 172 / 400 = 0.43 and lands at x = 372. A point exactly on the middle has
  // no direction and yields the middle.
  const double t = std::min(dx != 0 ? halfW / std::abs(dx) : HUGE_VAL, dy != 0 ? halfH / std::abs(dy) : HUGE_VAL);
  return std::isfinite(t) ? kit::Point{middle.x + dx * t, middle.y + dy * t} : middle;
}

}  // namespace

std::vector<GroundMark> groundMarks(kit::LocationCoordinate2D centre, kit::Size size,
                                    const std::function<kit::Point(kit::LocationCoordinate2D)>& toPoint,
                                    const std::vector<KnownPlace>& places, const std::vector<GroundPin>& pins) {
  std::vector<GroundMark> marks;
  const kit::Point middle{size.width / 2, size.height / 2};
  // Leaves the kind at its default, so the callers below set it afterwards.
  auto away = [&](kit::Point p, const std::string& name) {
    return GroundMark{{}, std::string(arrowTowards(middle, p)) + " " + name, "", atTheEdge(middle, p, size), true};
  };

  const KnownPlace* here = nullptr;
  // Starting at the reach means a district farther off than 50 km is never chosen; then there is
  // neither a district mark nor any neighbour.
  double nearest = kDistrictReach;
  for (const auto& k : places) {
    if (!k.isDistrict) continue;
    const double d = metresBetween(centre, pointOf(k.place));
    if (d <= nearest) nearest = d, here = &k;
  }
  if (here) {
    marks.push_back({GroundMark::Kind::District, here->place.name, here->place.city, {middle.x, size.height / 4}});
    std::vector<const KnownPlace*> round;
    for (const auto& k : places)
      if (k.isDistrict && &k != here && k.place.city == here->place.city) round.push_back(&k);
    // Sorted by distance from the map's centre, not from the chosen district, so the neighbours
    // can change as the map moves.
    std::sort(round.begin(), round.end(), [&](const KnownPlace* a, const KnownPlace* b) {
      return metresBetween(centre, pointOf(a->place)) < metresBetween(centre, pointOf(b->place));
    });
    round.resize(std::min(round.size(), kNeighbours));
    for (const auto* k : round) {
      const kit::Point p = toPoint(pointOf(k->place));
      GroundMark mark = inSight(p, size) ? GroundMark{{}, k->place.name, "", p, false} : away(p, k->place.name);
      mark.kind = GroundMark::Kind::Neighbour;
      marks.push_back(mark);
    }
  }
  for (const auto& k : places) {
    if (k.isDistrict) continue;
    const kit::Point p = toPoint(pointOf(k.place));
    if (inSight(p, size)) marks.push_back({GroundMark::Kind::Place, k.place.name, k.place.address, p, false});
  }
  for (const auto& pin : pins) {
    if (pin.title.empty()) continue;
    const kit::Point p = toPoint(pin.coordinate);
    // A selected pin that is out of sight still gets its mark at the edge.
    if (pin.selected && inSight(p, size)) continue;
    GroundMark mark = inSight(p, size) ? GroundMark{{}, pin.title, pin.subtitle, p, false} : away(p, pin.title);
    mark.kind = GroundMark::Kind::Pin;
    marks.push_back(mark);
  }
  return marks;
}

}  // namespace amapdesk
