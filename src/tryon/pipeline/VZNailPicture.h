#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// One nail as painted on a camera frame, for the GL view to draw: the paint laid on the nail
// (straight-alpha BGRA, transparent where nothing was laid) and the rectangle of the frame's pixels
// it covers, upright in the frame's axes.
struct VZNailPicture {
  kit::ImagePtr picture;
  kit::Rect rect;
};
