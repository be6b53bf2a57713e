#pragma once

#include <memory>
#include <optional>

#include "kit/capture/FrameFit.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "vision/BGRAVideoFrame.h"

// A still picture handed over the way the camera hands over its frames: landscape BGRA rows with a
// padded stride. The picture is taken in as the camera takes every picture in (kit::asCameraSees:
// reduced to the largest frame a camera gives, what is transparent black), and a portrait one is
// turned a quarter turn counter-clockwise, as the phone's sensor sees a portrait scene (the
// picture's top becomes the frame's left edge); points found in the frame are turned back (and
// scaled back) into the picture's own pixels.
class VZPictureFrame {
 public:
  // The picture as shown (its orientation applied); nothing for an empty picture or one past the
  // picture limit.
  static std::optional<VZPictureFrame> fromPicture(const kit::Image& picture, int rowPaddingPixels = 16);

  const BGRAVideoFrame& frame() const { return frame_; }
  // The frame's pixels as an image (the padded rows are shared, not copied).
  const kit::ImagePtr& frameImage() const { return frameImage_; }
  bool turned() const { return turned_; }

  // Where the frame's pixels lie in the picture (kit::FrameFit: the sensor's turn undone).
  const kit::FrameFit& fit() const { return fit_; }
  // From frame pixels to the picture's own pixels.
  kit::Point toPicture(kit::Point framePoint) const;
  // A nail angle (degrees, measured in the frame's axes) in the picture's axes, in (-180, 180].
  double toPictureAngle(double frameDegrees) const;
  // A length in frame pixels in the picture's own.
  double toPictureLength(double frameLength) const;
  // A picture of the frame's size turned back to the picture's orientation (at the frame's size).
  kit::ImagePtr toPicture(const kit::Image& frameSized) const;

 private:
  kit::ImagePtr frameImage_;
  BGRAVideoFrame frame_;
  bool turned_ = false;
  kit::Size pictureSize_;
  kit::FrameFit fit_;
};
