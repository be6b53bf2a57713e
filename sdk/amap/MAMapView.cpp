/*
 * Shows a map centred on a coordinate at a zoom level, with annotation views on an overlay and
 * text marks on a ground layer beneath it. Positions go through a flat world measured in points at
 * the current zoom, so dragging, sliding and placing views are plain additions there. Changes of
 * centre go through moveTo, which places the views again and requests a redraw; placing the views
 * also rebuilds the ground marks. The delegate hears of a region change separately, once a move is
 * complete. initWithFrame must run first, since it creates the layers and the user's annotation
 * that the rest relies on.
 */
#include "amap/MAMapView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "amap/MAMapGround.h"
#include "common/DevChannel.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/views/PanGestureRecognizer.h"

namespace {

constexpr double kTile = 256;
constexpr double kAnimationTime = 0.25;
constexpr double kFrameTime = 1.0 / 60;
const kit::Color kGround = kit::Color::hex(0xF2EFE9);
const kit::Color kGridLine = kit::Color::hex(0xD6D1C8);

double worldSize(double zoom) {
  // The world doubles in size with each level: 256 points at zoom 0, 256 * 1024 = 262144 at zoom
  // 10.
  return kTile * std::exp2(zoom);
}

}  // namespace

MAMapView::~MAMapView() {
  stopAnimation();
}

void MAMapView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setClipsToBounds(true);
  userLocation_ = kit::make<MAUserLocation>();
  overlay_ = kit::make<kit::View>();
  overlay_->initWithFrame(bounds());
  overlay_->setBackgroundColor(kit::Color::clearColor());
  insertSubview(overlay_, 0);
  ground_ = kit::make<kit::View>();
  ground_->initWithFrame(bounds());
  ground_->setBackgroundColor(kit::Color::clearColor());
  ground_->setUserInteractionEnabled(false);
  // Inserted at index 0 after the overlay, so the ground ends up beneath it and annotation views
  // cover the marks.
  insertSubview(ground_, 0);
  pan_ = kit::make<kit::PanGestureRecognizer>();
  pan_->initWithTarget(this, [this](kit::GestureRecognizer& g) { onPan(g); });
  pan_->setDelegate(std::static_pointer_cast<kit::GestureRecognizerDelegate>(self<MAMapView>()));
  addGestureRecognizer(pan_);
}

// Web Mercator projection: x runs east from longitude -180, y runs south from the top. Latitude 0
// and longitude 0 at zoom 0 give (128, 128). The sine is clamped because the logarithm would be
// infinite at the poles; latitudes beyond about 89.2 degrees share one y.
MAMapView::World MAMapView::toWorld(kit::LocationCoordinate2D c, double zoom) {
  const double size = worldSize(zoom);
  const double s = std::clamp(std::sin(c.latitude * std::numbers::pi / 180), -0.9999, 0.9999);
  return {(c.longitude + 180) / 360 * size, (0.5 - std::log((1 + s) / (1 - s)) / (4 * std::numbers::pi)) * size};
}

// Inverse of toWorld. The zoom must be the one the world point was made with, as the same numbers
// mean another place at another zoom.
kit::LocationCoordinate2D MAMapView::fromWorld(World w, double zoom) {
  const double size = worldSize(zoom);
  const double n = std::numbers::pi * (1 - 2 * w.y / size);
  return {std::atan(std::sinh(n)) * 180 / std::numbers::pi, w.x / size * 360 - 180};
}

void MAMapView::setMinZoomLevel(double z) {
  minZoom_ = z;
  // The new limit is stored before this call because setZoomLevel clamps to it.
  if (zoom_ < minZoom_) setZoomLevel(minZoom_);
}

void MAMapView::setMaxZoomLevel(double z) {
  maxZoom_ = z;
  if (zoom_ > maxZoom_) setZoomLevel(maxZoom_);
}

void MAMapView::setZoomLevel(double zoom, bool animated) {
  // The upper bound is raised to the lower one because std::clamp is undefined for a crossed
  // range. With a minimum of 10 and a maximum of 5, the zoom becomes 10.
  const double z = std::clamp(zoom, minZoom_, std::max(minZoom_, maxZoom_));
  if (z == zoom_) return;
  zoom_ = z;
  placeAnnotationViews();
  setNeedsDisplay();
  // The zoom has already changed at once; the animated flag is merely passed on to the delegate.
  regionDidChange(animated);
}

kit::LocationCoordinate2D MAMapView::centerCoordinate() const {
  return centre_;
}

// Does not tell the delegate. Callers do that when the move is finished, so a slide or a drag does
// not report each frame.
void MAMapView::moveTo(kit::LocationCoordinate2D centre) {
  centre_ = centre;
  placeAnnotationViews();
  setNeedsDisplay();
}

void MAMapView::setCenterCoordinate(kit::LocationCoordinate2D coordinate, bool animated) {
  if (!kit::LocationCoordinate2DIsValid(coordinate)) return;
  // A new target replaces a slide in progress, and the delegate gets no region change for the one
  // cut short. An invalid coordinate has returned before this and leaves the slide running.
  stopAnimation();
  if (!animated) {
    if (coordinate == centre_) return;
    moveTo(coordinate);
    regionDidChange(false);
    return;
  }
  // Interpolating in world points rather than degrees makes the centre travel in a straight line
  // on the screen.
  const World from = toWorld(centre_, zoom_), to = toWorld(coordinate, zoom_);
  const double start = kit::Clock::current().now();
  std::weak_ptr<MAMapView> weak = self<MAMapView>();
  // The timer holds the map weakly, so a slide does not keep a released map alive.
  animation_ = kit::Timer::scheduled(kFrameTime, true, [weak, from, to, start, coordinate](kit::Timer&) {
    auto map = weak.lock();
    if (!map) return;
    // Progress comes from the clock and not from counting frames, so late ticks make the slide
    // coarser but not longer.
    const double t = std::min(1.0, (kit::Clock::current().now() - start) / kAnimationTime);
    if (t >= 1) {
      map->stopAnimation();
      // The last step uses the requested coordinate itself, so the centre carries no rounding from
      // the projection and back.
      map->moveTo(coordinate);
      // Told after the old timer is cleared, so a slide the delegate starts from this callback is
      // not cancelled by that stop.
      map->regionDidChange(true);
      return;
    }
    // Fast at first, then slowing: halfway through the time, t = 0.5 gives e = 0.75 of the way.
    const double e = t * (2 - t);  // ease out
    map->moveTo(fromWorld({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e}, map->zoom_));
  });
}

void MAMapView::stopAnimation() {
  if (animation_) animation_->invalidate();
  animation_.reset();
}

void MAMapView::regionDidChange(bool animated) {
  if (auto d = delegate()) d->regionDidChangeAnimated(*this, animated);
}

void MAMapView::onPan(kit::GestureRecognizer& g) {
  auto& pan = static_cast<kit::PanGestureRecognizer&>(g);
  switch (pan.state()) {
    case kit::GestureRecognizerState::Began:
      stopAnimation();
      // The whole drag is reckoned from this start point and the total translation, so errors do
      // not add up from one event to the next.
      panStart_ = toWorld(centre_, zoom_);
      break;
    case kit::GestureRecognizerState::Changed: {
      const kit::Point t = pan.translationInView(this);
      // The translation is subtracted because the ground follows the finger: dragging 100 points
      // to the right moves the centre 100 points west.
      moveTo(fromWorld({panStart_.x - t.x, panStart_.y - t.y}, zoom_));
      break;
    }
    case kit::GestureRecognizerState::Ended:
    // A cancelled drag keeps the map where it was left, as an ended one does, and the delegate is
    // told once here.
    case kit::GestureRecognizerState::Cancelled: {
      const kit::Point t = pan.translationInView(this);
      moveTo(fromWorld({panStart_.x - t.x, panStart_.y - t.y}, zoom_));
      regionDidChange(false);
      break;
    }
    default:
      break;
  }
}

kit::LocationCoordinate2D MAMapView::convertPointToCoordinate(kit::Point point, const kit::View* view) const {
  const kit::Point p = convertPointFrom(point, view);
  const kit::Rect b = bounds();
  const World c = toWorld(centre_, zoom_);
  return fromWorld({c.x + p.x - b.size.width / 2, c.y + p.y - b.size.height / 2}, zoom_);
}

// One world point is one view point at the current zoom, so the offset from the centre carries
// over directly. On a 400 by 300 map, a coordinate 50 world points east of the centre lands at
// (250, 150).
kit::Point MAMapView::convertCoordinateToPoint(kit::LocationCoordinate2D coordinate, const kit::View* view) const {
  const kit::Rect b = bounds();
  const World c = toWorld(centre_, zoom_), w = toWorld(coordinate, zoom_);
  return kit::View::convertPoint(kit::Point{w.x - c.x + b.size.width / 2, w.y - c.y + b.size.height / 2}, view);
}

// The delegate has the first say, and a plain dot view is made when there is no delegate or it
// returns none.
std::shared_ptr<MAAnnotationView> MAMapView::makeView(const std::shared_ptr<MAAnnotation>& annotation) {
  std::shared_ptr<MAAnnotationView> view;
  if (auto d = delegate()) view = d->viewForAnnotation(*this, annotation);
  if (!view) {
    view = kit::make<MAAnnotationView>();
    view->initWithAnnotation(annotation, std::nullopt);
    if (annotation == userLocation_) view->setUserRepresentation(representation_, 0);
  }
  // A view the delegate took from the reuse pool may still hold its former annotation, so it is
  // set here in every case.
  view->setAnnotation(annotation);
  return view;
}

void MAMapView::addAnnotation(const std::shared_ptr<MAAnnotation>& annotation) {
  // Null and an annotation already on the map are ignored; sameness is that of the object, not of
  // its coordinate or title.
  if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end()) return;
  annotations_.push_back(annotation);
  auto view = makeView(annotation);
  views_.emplace_back(annotation, view);
  overlay_->addSubview(view);
  // Done before the delegate is told, so the views it receives already stand in their places.
  placeAnnotationViews();
  if (auto d = delegate()) d->didAddAnnotationViews(*this, {view});
}

void MAMapView::removeAnnotation(const std::shared_ptr<MAAnnotation>& annotation) {
  std::erase(annotations_, annotation);
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->first != annotation) continue;
    // A copy of the pointer, since erasing the entry destroys the one in the list.
    auto view = it->second;
    views_.erase(it);
    // Deselecting closes the callout, so a view handed out again from the pool does not come back
    // with an old one open.
    view->setSelected(false, false);
    view->removeFromSuperview();
    if (view->reuseIdentifier()) reusable_.emplace(*view->reuseIdentifier(), view);
    markGround();
    return;
  }
}

std::shared_ptr<MAAnnotationView> MAMapView::viewForAnnotation(const std::shared_ptr<MAAnnotation>& annotation) const {
  for (const auto& [a, v] : views_) {
    if (a == annotation) return v;
  }
  return nullptr;
}

// Takes the view out of the pool, so it is not handed out twice. Null means the caller has to
// create one.
std::shared_ptr<MAAnnotationView> MAMapView::dequeueReusableAnnotationViewWithIdentifier(
    const std::string& identifier) {
  auto it = reusable_.find(identifier);
  if (it == reusable_.end()) return nullptr;
  auto view = it->second;
  reusable_.erase(it);
  return view;
}

void MAMapView::selectAnnotation(const std::shared_ptr<MAAnnotation>& annotation, bool animated) {
  auto view = viewForAnnotation(annotation);
  if (!view) return;
  // At most one annotation stays selected through this method. An annotation without a view has
  // returned above and leaves the selection unchanged.
  for (const auto& [a, v] : views_) {
    if (v != view && v->isSelected()) v->setSelected(false, animated);
  }
  view->setSelected(true, animated);
  // The marks depend on the selection: a selected pin in sight loses its ground label, because its
  // callout shows the same text.
  markGround();
}

void MAMapView::deselectAnnotation(const std::shared_ptr<MAAnnotation>& annotation, bool animated) {
  if (auto view = viewForAnnotation(annotation)) view->setSelected(false, animated);
  markGround();
}

std::vector<std::shared_ptr<MAAnnotation>> MAMapView::selectedAnnotations() const {
  std::vector<std::shared_ptr<MAAnnotation>> out;
  for (const auto& [a, v] : views_) {
    if (v->isSelected()) out.push_back(a);
  }
  return out;
}

void MAMapView::setShowsUserLocation(bool shows) {
  if (shows == showsUserLocation_) return;
  showsUserLocation_ = shows;
  if (shows) {
    locationManager_ = kit::make<kit::LocationManager>();
    locationManager_->setDelegate(std::static_pointer_cast<kit::LocationManagerDelegate>(self<MAMapView>()));
    locationManager_->setDesiredAccuracy(desiredAccuracy_);
    locationManager_->setDistanceFilter(distanceFilter_);
    // Added before updates start, so the view exists when the first fix arrives.
    addAnnotation(userLocation_);
    locationManager_->startUpdatingLocation();
  } else {
    // The last fix stays in userLocation_, so showing the location again places the dot there at
    // once, until a new fix comes.
    if (locationManager_) locationManager_->stopUpdatingLocation();
    locationManager_.reset();
    userLocation_->setUpdating(false);
    removeAnnotation(userLocation_);
  }
}

void MAMapView::setUserTrackingMode(MAUserTrackingMode mode, bool animated) {
  trackingMode_ = mode;
  // Without a fix there is nothing to centre on yet; the mode is stored, and didUpdateLocations
  // centres the map when one arrives.
  if (mode != MAUserTrackingMode::None && userLocation_->location()) {
    setCenterCoordinate(userLocation_->coordinate(), animated);
  }
}

void MAMapView::updateUserLocationRepresentation(const MAUserLocationRepresentation& representation) {
  representation_ = representation;
  placeAnnotationViews();
}

bool MAMapView::didUpdateLocations(kit::LocationManager&,
                                   const std::vector<std::shared_ptr<kit::Location>>& locations) {
  // A fix that still arrives after the location was switched off is ignored.
  if (!showsUserLocation_ || locations.empty()) return true;
  // The last entry of a batch is taken as the current position.
  userLocation_->setLocation(locations.back());
  userLocation_->setUpdating(true);
  if (trackingMode_ != MAUserTrackingMode::None) {
    setCenterCoordinate(userLocation_->coordinate(), false);
  } else {
    placeAnnotationViews();
  }
  auto keep = self<MAMapView>();  // the delegate may release the map
  if (auto d = delegate()) d->didUpdateUserLocation(*this, userLocation_, true);
  return true;
}

void MAMapView::didFailWithError(kit::LocationManager&, const kit::Error& error) {
  auto keep = self<MAMapView>();
  if (auto d = delegate()) d->didFailToLocateUserWithError(*this, error);
}

void MAMapView::willMoveToWindow(kit::Window* newWindow) {
  // Leaving the window stops a slide where it stands, without a region change for the delegate.
  if (!newWindow && window()) stopAnimation();
}

void MAMapView::layoutSubviews() {
  overlay_->setFrame(bounds());
  ground_->setFrame(bounds());
  // Points are measured from the middle of the map, so a change of size shifts every annotation.
  placeAnnotationViews();
}

void MAMapView::placeAnnotationViews() {
  if (!overlay_) return;
  for (const auto& [annotation, view] : views_) {
    const bool isUser = annotation == userLocation_;
    // Before the first fix the user's coordinate is just a default value, so the view is hidden
    // rather than shown at a false place.
    view->setHidden(isUser && !userLocation_->location());
    const kit::Point p = convertCoordinateToPoint(annotation->coordinate(), overlay_.get());
    if (isUser && userLocation_->location()) {
      // The ring's radius is the fix's accuracy in points at this latitude and zoom.
      const double metresPerPoint = 156543.03392 *
                                    std::cos(annotation->coordinate().latitude * std::numbers::pi / 180) /
                                    std::exp2(zoom_) * (kTile / 256);
      // A negative accuracy counts as zero and draws no ring. On the equator at zoom 17 a point is
      // about 1.19 m, so an accuracy of 60 m gives a radius of about 50 points.
      const double radius = std::max(0.0, userLocation_->location()->horizontalAccuracy()) / metresPerPoint;
      // Never smaller than the dot's 16 points, and otherwise large enough to hold the whole ring.
      const double side = std::max(16.0, 2 * radius);
      view->setFrame({0, 0, side, side});
      view->setUserRepresentation(representation_, radius);
    }
    const kit::Size s = view->frame().size;
    const kit::Point o = view->centerOffset();
    // The view is centred on the point and then shifted by its offset. A pin of 16 by 32 with the
    // offset (0, -16) at (100, 100) gets its top at 68 and its foot at 100.
    view->setFrame({p.x - s.width / 2 + o.x, p.y - s.height / 2 + o.y, s.width, s.height});
  }
  markGround();
}

void MAMapView::drawRect(const kit::Rect&) {
  auto* gc = kit::GraphicsContext::current();
  if (!gc) return;
  const kit::Rect b = bounds();
  gc->setFillColor(kGround);
  gc->fillRect(b);
  // The tiles of the current zoom: 256 points at a whole level, larger between levels.
  const double tile = kTile * std::exp2(zoom_ - std::floor(zoom_));
  const World c = toWorld(centre_, zoom_);
  const double left = c.x - b.size.width / 2, top = c.y - b.size.height / 2;
  gc->setFillColor(kGridLine);
  // Distance from the edge to the first grid line inside the map. With tiles of 256, an origin of
  // 300 gives 256 - 44 = 212; a negative origin of -100 gives 100, since fmod keeps the sign.
  auto firstLine = [tile](double origin) {
    const double m = std::fmod(origin, tile);
    return m > 0 ? tile - m : -m;
  };
  for (double x = firstLine(left); x <= b.size.width; x += tile) gc->fillRect({std::floor(x), 0, 1, b.size.height});
  for (double y = firstLine(top); y <= b.size.height; y += tile) gc->fillRect({0, std::floor(y), b.size.width, 1});
}

namespace {

std::shared_ptr<kit::Label> groundLabel(const std::string& text, const kit::Font& font, kit::Color colour) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame({});
  label->setFont(font);
  label->setTextColor(colour);
  label->setText(text);
  label->sizeToFit();
  return label;
}

// Labels stacked in a box of their own, each line centred: a white rounded one for a pin, a clear
// one for the ground's names.
std::shared_ptr<kit::View> stack(const std::vector<std::shared_ptr<kit::Label>>& lines, bool boxed) {
  constexpr double kPadding = 4, kMostWidth = 200;
  double width = 0, height = boxed ? kPadding : 0;
  // Lines wider than 200 points are cut to that width; the widest sets the width shared by all,
  // which lets centred text line up.
  for (const auto& l : lines) width = std::max(width, std::min(l->frame().size.width, kMostWidth));
  auto box = kit::make<kit::View>();
  box->initWithFrame({});
  box->setUserInteractionEnabled(false);
  box->setBackgroundColor(boxed ? kit::Color::white(1, 0.92) : kit::Color::clearColor());
  if (boxed) {
    box->layer()->setCornerRadius(4);
    box->layer()->setBorderWidth(0.5);
    box->layer()->setBorderColor(kit::Color::hex(0xD6D1C8));
  }
  const double pad = boxed ? kPadding + 2 : 0;
  for (const auto& l : lines) {
    l->setTextAlignment(kit::TextAlignment::Center);
    l->setFrame({pad, height, width, l->frame().size.height});
    box->addSubview(l);
    height += l->frame().size.height;
  }
  // A boxed label of 80 by 15 yields 80 + 2 * 6 = 92 by 4 + 15 + 4 = 23; an unboxed one keeps its
  // own size.
  box->setFrame({0, 0, width + 2 * pad, height + (boxed ? kPadding : 0)});
  return box;
}

}  // namespace

void MAMapView::markGround() {
  if (!ground_) return;
  // Iterates over a copy, because removing a view changes the ground's own list.
  for (const auto& v : std::vector<std::shared_ptr<kit::View>>(ground_->subviews())) v->removeFromSuperview();
  // The places are loaded on the first pass and kept for the life of the map, so the host is asked
  // once and not on every move.
  if (!places_) {
    places_ = amapdesk::localPlaces();
    // The places the desktop's host lends (the development service's shops) join them when they come.
    if (auto host = devchannel::host()) {
      std::weak_ptr<MAMapView> weak = self<MAMapView>();
      host->knownPlaces([weak](std::optional<std::vector<devchannel::Place>> lent) {
        auto map = weak.lock();
        if (!map || !lent) return;
        // The false marks them as no districts, so they are shown as places and never name the
        // centre.
        for (auto& p : *lent) map->places_->push_back({std::move(p), false});
        map->markGround();
      });
    }
  }
  std::vector<amapdesk::GroundPin> pins;
  for (const auto& [annotation, view] : views_) {
    // The user's position has its own dot and gets no written mark.
    if (annotation == userLocation_) continue;
    pins.push_back({annotation->coordinate(), annotation->title().value_or(""), annotation->subtitle().value_or(""),
                    view->isSelected()});
  }
  const kit::Size size = bounds().size;
  const auto marks = amapdesk::groundMarks(
      centre_, size, [this](kit::LocationCoordinate2D c) { return convertCoordinateToPoint(c, this); }, *places_, pins);
  using Kind = amapdesk::GroundMark::Kind;
  const kit::Color muted = kit::Color::hex(0x8C8577), dark = kit::Color::hex(0x333333);
  // Frames already used, in the order of the marks, so an earlier mark wins its spot over a later
  // name.
  std::vector<kit::Rect> taken;
  for (const auto& mark : marks) {
    std::vector<std::shared_ptr<kit::Label>> lines;
    const bool pin = mark.kind == Kind::Pin, boxed = pin || mark.kind == Kind::Place;
    switch (mark.kind) {
      case Kind::District:
        lines.push_back(groundLabel(mark.text, kit::Font::boldSystem(18), muted));
        break;
      case Kind::Neighbour:
        lines.push_back(groundLabel(mark.text, kit::Font::system(13), muted));
        break;
      case Kind::Place:
      case Kind::Pin:
        lines.push_back(groundLabel(mark.text, kit::Font::boldSystem(12), dark));
        break;
    }
    if (!mark.detail.empty())
      lines.push_back(groundLabel(mark.detail, kit::Font::system(mark.kind == Kind::District ? 12 : 10),
                                  mark.kind == Kind::District ? muted : kit::Color::hex(0x666666)));
    auto box = stack(lines, boxed);
    const kit::Size s = box->frame().size;
    // A pin's or place's box hangs beneath its point; a name is centred on its place; every box
    // stays inside the map.
    kit::Point origin = boxed && !mark.away ? kit::Point{mark.at.x - s.width / 2, mark.at.y + 4}
                                            : kit::Point{mark.at.x - s.width / 2, mark.at.y - s.height / 2};
    // The inner max keeps the upper bound from falling below 4 when a box is larger than the map.
    // On a map 320 wide, a box of 92 can start at 224 at most.
    origin.x = std::clamp(origin.x, 4.0, std::max(4.0, size.width - s.width - 4));
    origin.y = std::clamp(origin.y, 4.0, std::max(4.0, size.height - s.height - 4));
    const kit::Rect frame{origin.x, origin.y, s.width, s.height};
    // Pins are exempt and are written even where they overlap; their frames are still recorded
    // below.
    if (!pin && std::any_of(taken.begin(), taken.end(), [&](const kit::Rect& r) { return r.intersects(frame); }))
      continue;  // the ground's names give way to what is already written
    taken.push_back(frame);
    box->setFrame(frame);
    ground_->addSubview(box);
  }
}
