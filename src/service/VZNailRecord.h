#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// One animated nail placed on the try-on's adjustment page, handed along the camera road.
struct VZNailRecord {
  kit::Point position;      // the nail's centre, in points of the photo area
  kit::Size endScaleSize;   // its size in points
  float endDeltaAngle = 0;  // its rotation in radians
  kit::ImagePtr image;      // its still image
  bool operator==(const VZNailRecord&) const = default;
};
