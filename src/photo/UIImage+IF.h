#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// Resizing and turning of pictures.

// The picture upright (its orientation applied) redrawn into `newSize` pixels with the
// interpolation quality (kit::InterpolationQuality numbering: 3 is high); scale 1, up. nullptr for
// an empty picture or a size under one pixel.
kit::ImagePtr resizedImage(const kit::Image& receiver, kit::Size newSize, int quality);
// The picture turned by `degrees` about its centre (clockwise on screen for a positive angle) on a
// transparent canvas of the turned picture's bounds, at scale 1. The receiver is left unchanged.
kit::ImagePtr imageRotatedByDegrees(const kit::Image& receiver, double degrees);
