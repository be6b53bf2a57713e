/*
 * Maps points, rectangles and angles between a camera frame and the place where it shows. A fit is
 * made by of, or by turnedInto for a picture of the frame's own pixels, and holds the frame's
 * size, its unmirrored orientation and the rectangle it covers. Point mapping goes through the
 * normalised space: divide by the size on one side, turn, then scale to the other side. The two
 * static turns are each other's inverse, so a change to one needs the same change to the other.
 */
#include "kit/capture/FrameFit.h"

#include <algorithm>
#include <cmath>

#include "kit/graphics/Renderer.h"
#include "kit/views/View.h"

namespace kit {
namespace {

ImageOrientation unmirrored(ImageOrientation o) {
  switch (o) {
    case ImageOrientation::UpMirrored:
      return ImageOrientation::Up;
    case ImageOrientation::DownMirrored:
      return ImageOrientation::Down;
    case ImageOrientation::LeftMirrored:
      return ImageOrientation::Left;
    case ImageOrientation::RightMirrored:
      return ImageOrientation::Right;
    default:
      return o;
  }
}

// Knows only the unmirrored cases, so a mirrored orientation must go through unmirrored first.
bool quarter(ImageOrientation o) {
  return o == ImageOrientation::Right || o == ImageOrientation::Left;
}

}  // namespace

// For Right the sensor's left edge becomes the top: (0, 0.25) shows at (0.75, 0), and
// sensorFromShown takes that back to (0, 0.25).
Point FrameFit::shownFromSensor(Point s, ImageOrientation o) {
  switch (unmirrored(o)) {
    case ImageOrientation::Right:
      return {1 - s.y, s.x};
    case ImageOrientation::Left:
      return {s.y, 1 - s.x};
    case ImageOrientation::Down:
      return {1 - s.x, 1 - s.y};
    default:
      return s;
  }
}

Point FrameFit::sensorFromShown(Point d, ImageOrientation o) {
  switch (unmirrored(o)) {
    case ImageOrientation::Right:
      return {d.y, 1 - d.x};
    case ImageOrientation::Left:
      return {1 - d.y, d.x};
    case ImageOrientation::Down:
      return {1 - d.x, 1 - d.y};
    default:
      return d;
  }
}

FrameFit FrameFit::of(Size frame, const Rect& bounds, ContentMode mode, ImageOrientation orientation) {
  FrameFit f;
  f.frame_ = frame;
  f.orientation_ = unmirrored(orientation);
  // The shape is fitted as it shows, so a quarter turn swaps the sides before the content
  // rectangle is worked out.
  const Size shown = quarter(f.orientation_) ? Size{frame.height, frame.width} : frame;
  const bool keepsShape = mode == ContentMode::ScaleAspectFit || mode == ContentMode::ScaleAspectFill;
  f.picture_ = keepsShape ? Renderer::contentRect(mode, shown, bounds) : bounds;
  return f;
}

// The bounds already have the turned size, so stretching changes nothing: a 1920 x 1080 frame
// turned Right fills 1080 x 1920.
FrameFit FrameFit::turnedInto(Size frame, ImageOrientation orientation) {
  const Size shown = quarter(unmirrored(orientation)) ? Size{frame.height, frame.width} : frame;
  return of(frame, {0, 0, shown.width, shown.height}, ContentMode::ScaleToFill, orientation);
}

bool FrameFit::quarterTurned() const {
  return quarter(orientation_);
}

Point FrameFit::toShown(Point p) const {
  // An empty frame would mean dividing by zero below; its points all fall on the picture's corner.
  if (isEmpty()) return picture_.origin;
  const Point d = shownFromSensor({p.x / frame_.width, p.y / frame_.height}, orientation_);
  return {picture_.minX() + d.x * picture_.width(), picture_.minY() + d.y * picture_.height()};
}

Point FrameFit::toFrame(Point p) const {
  if (picture_.width() <= 0 || picture_.height() <= 0) return {};
  const Point s = sensorFromShown(
      {(p.x - picture_.minX()) / picture_.width(), (p.y - picture_.minY()) / picture_.height()}, orientation_);
  return {s.x * frame_.width, s.y * frame_.height};
}

Point FrameFit::pixelToShown(Point p) const {
  const Size turned = quarter(orientation_) ? Size{frame_.height, frame_.width} : frame_;
  // The sizes must match exactly; any scaling takes the general way below.
  if (picture_.size == turned) {
    // One shown pixel for each of the frame's: whole pixels go to whole pixels, exactly.
    const double x0 = picture_.minX(), y0 = picture_.minY();
    // The last index is the size less 1: in a 1920 x 1080 frame turned Right, pixel (0, 0) goes to
    // (1079, 0) from the picture's corner.
    switch (orientation_) {
      case ImageOrientation::Right:
        return {x0 + (frame_.height - 1 - p.y), y0 + p.x};
      case ImageOrientation::Left:
        return {x0 + p.y, y0 + (frame_.width - 1 - p.x)};
      case ImageOrientation::Down:
        return {x0 + (frame_.width - 1 - p.x), y0 + (frame_.height - 1 - p.y)};
      default:
        return {x0 + p.x, y0 + p.y};
    }
  }
  // toShown measures from edges, so the half pixel moves to the centre and back. At double size,
  // unturned, pixel 0 gives 0.5 * 2 - 0.5 = 0.5, midway between shown pixels 0 and 1.
  const Point shown = toShown({p.x + 0.5, p.y + 0.5});
  return {shown.x - 0.5, shown.y - 0.5};
}

Rect FrameFit::toShown(const Rect& r) const {
  // A turn can swap which corner is the top left, hence the smaller coordinates and absolute
  // lengths.
  const Point a = toShown(Point{r.minX(), r.minY()}), b = toShown(Point{r.maxX(), r.maxY()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

double FrameFit::toShownAngle(double a) const {
  // Turning the picture clockwise a quarter takes 90 degrees off a direction (sin a, cos a).
  double b = a;
  switch (orientation_) {
    case ImageOrientation::Right:
      b = a - 90;
      break;
    case ImageOrientation::Left:
      b = a + 90;
      break;
    case ImageOrientation::Down:
      b = a + 180;
      break;
    default:
      break;
  }
  // fmod keeps the sign and leaves less than a full turn, so one step of 360 is enough: -120
  // turned Right is -210, which becomes 150. Exactly -180 becomes 180.
  b = std::fmod(b, 360.0);
  if (b <= -180) b += 360;
  if (b > 180) b -= 360;
  return b;
}

}  // namespace kit
