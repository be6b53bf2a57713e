#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// Crops, resizes, thumbnails and splices of pictures; each returns a new picture at scale 1.

// The part of the stored bitmap in the rectangle (pixels; clipped to the bitmap), orientation up;
// nothing when the rectangle misses the bitmap.
kit::ImagePtr imageFromImage(const kit::ImagePtr& image, const kit::Rect& rect);
// The picture stretched to the size.
kit::ImagePtr imageWithImage(const kit::ImagePtr& image, kit::Size size);
// The picture at twice its point size.
kit::ImagePtr resetSize(const kit::ImagePtr& image);
// The centred part of the picture with the proportions of the size, unscaled.
kit::ImagePtr clippingPicture(const kit::ImagePtr& image, kit::Size size);
// A square of the side (at the screen's scale, opaque) filled by the centre of the picture.
kit::ImagePtr squareImageFromImage(const kit::ImagePtr& image, double side);
// Both pictures drawn into their rectangles on one canvas (the second on top).
kit::ImagePtr spliceImage(const kit::ImagePtr& image, const kit::ImagePtr& toImage, const kit::Rect& rect1,
                          const kit::Rect& rect2);
