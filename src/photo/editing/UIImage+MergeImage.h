#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// Drawing one picture onto another.

// The base picture at its own size (scale 1) with `image` drawn scaled into `rect`; nullptr for a
// missing or empty base.
kit::ImagePtr addImage(const kit::ImagePtr& image, const kit::ImagePtr& toImage, const kit::Rect& inRect);
