#pragma once

#include "kit/graphics/Image.h"

// The picture turned upright: drawn as it is shown into a bitmap of its point size (whole
// pixels), orientation up, scale 1. An upright picture is returned itself.
kit::ImagePtr fixOrientation(const kit::ImagePtr& image);
// The argument's stored bitmap as it lies (its orientation tag dropped), at its point size in
// pixels; an upright argument is returned itself. The receiver plays no part.
kit::ImagePtr fixOrientation(const kit::Image& receiver, const kit::ImagePtr& image);
