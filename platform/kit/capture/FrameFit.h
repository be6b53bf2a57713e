#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace kit {

enum class ContentMode;

// Where a camera frame's pixels show: the rectangle its picture covers in a view, or in a picture
// made of the frame, and how the frame is turned there. The camera's preview places its frames by
// such a fit, and whatever is drawn over the preview (or reported in the picture's own pixels)
// goes through the same one, so that it lies where the frame's pixels show.
class FrameFit {
 public:
  FrameFit() = default;
  // The frame (`frame` pixels) shown in `bounds` by `mode`: aspect fit whole, with bars beside it;
  // aspect fill covering them, cut at the sides; any other mode stretched over them. Turned as
  // `orientation` says (Right: the frame's left edge on top, as a portrait screen shows the
  // landscape frame of the sensor); a mirrored orientation is taken as its unmirrored one.
  static FrameFit of(Size frame, const Rect& bounds, ContentMode mode, ImageOrientation orientation);
  // The frame turned into a picture of its own pixels (one pixel for one, no bars).
  static FrameFit turnedInto(Size frame, ImageOrientation orientation);

  Size frame() const { return frame_; }
  const Rect& picture() const { return picture_; }
  ImageOrientation orientation() const { return orientation_; }
  // Whether the frame is turned a quarter: its width runs along the picture's height.
  bool quarterTurned() const;
  bool isEmpty() const { return frame_.width <= 0 || frame_.height <= 0; }

  // A point of the frame (from its top left corner) where it shows, and back.
  Point toShown(Point framePoint) const;
  Point toFrame(Point shownPoint) const;
  // The same for pixel indices, each pixel's centre at whole numbers.
  Point pixelToShown(Point framePixel) const;
  // A rectangle of the frame where it shows (its corners' span).
  Rect toShown(const Rect& frameRect) const;
  // A direction given in the frame's axes (degrees; the direction (sin a, cos a), as the nail
  // angles are given) in the axes it shows in, turned with the frame, in (-180, 180].
  double toShownAngle(double frameDegrees) const;

  // A point of the normalised sensor space (0…1 of the frame from its top left) in the normalised
  // space of what shows, turned as `orientation` says, and back.
  static Point shownFromSensor(Point sensor, ImageOrientation orientation);
  static Point sensorFromShown(Point shown, ImageOrientation orientation);

 private:
  Size frame_;
  Rect picture_;
  ImageOrientation orientation_ = ImageOrientation::Up;
};

}  // namespace kit
