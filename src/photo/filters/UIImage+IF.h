#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// Resizing, cutting and turning of pictures.

// The transform that draws the stored pixels upright into a picture of `newSize` (a bitmap canvas:
// origin at the bottom left).
kit::AffineTransform transformForOrientation(const kit::Image& receiver, kit::Size newSize);
// The stored pixels drawn through `transform` into a canvas of `newSize` made integral (rounded
// outward), into the transposed rectangle when `drawTransposed`; scale 1, up. nullptr for an empty
// picture or an empty canvas.
kit::ImagePtr resizedImage(const kit::Image& receiver, kit::Size newSize, const kit::AffineTransform& transform,
                           bool drawTransposed, int quality);
// The picture upright (its orientation applied) redrawn into `newSize` made integral (rounded
// outward) with the interpolation quality (kit::InterpolationQuality numbering: 3 is high); scale
// 1, up. nullptr for an empty picture or a size under one pixel.
kit::ImagePtr resizedImage(const kit::Image& receiver, kit::Size newSize, int quality);
// The part inside `bounds` (pixels) of the stored pixels turned by the picture's orientation
// (mirrored ones turned like their plain ones, without a flip); scale 1, up. nullptr when the
// rectangle misses the picture.
kit::ImagePtr cropImageWithBounds(const kit::Image& receiver, const kit::Rect& bounds);
// The picture turned by `degrees` about its centre (clockwise on screen for a positive angle) on a
// transparent canvas of the turned picture's bounds, at scale 1. The receiver is left unchanged.
kit::ImagePtr imageRotatedByDegrees(const kit::Image& receiver, double degrees);
