#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// The part of the stored bitmap in the rectangle (pixels), scale 1, orientation up.
kit::ImagePtr cutWithFrame(const kit::ImagePtr& image, const kit::Rect& rect);
// The picture squeezed into a square of its shorter side and clipped to the inscribed circle.
kit::ImagePtr roundImage(const kit::ImagePtr& image);
// The square of the argument's shorter side in points; the receiver plays no part.
kit::Size sizeFromImage(const kit::Image& receiver, const kit::Image& image);
// The view's layer rendered at its size, at the screen's scale, transparent.
kit::ImagePtr cutFromView(kit::View& view);
// cutFromView of the key window (nothing without one).
kit::ImagePtr cutScreen();
