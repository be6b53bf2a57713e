#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"

// Plain-colour pictures and tinted icons.

// A picture of the size filled with the colour, at the screen's scale.
kit::ImagePtr imageFromContextWithColor(const kit::Color& color, kit::Size size);
// The same of 1 × 1 point.
kit::ImagePtr imageFromContextWithColor(const kit::Color& color);
// The picture's shape filled with the colour (blend mode destination-in).
kit::ImagePtr imageWithTintColor(const kit::ImagePtr& image, const kit::Color& color);
// The picture overlaid on the colour, in the picture's shape (blend mode overlay).
kit::ImagePtr imageWithGradientTintColor(const kit::ImagePtr& image, const kit::Color& color);
// The colour, then the picture drawn with the blend mode (the platform's numbering), then, unless
// the mode is destination-in, the picture once more with destination-in to keep only its shape.
kit::ImagePtr imageWithTintColor(const kit::ImagePtr& image, const kit::Color& color, int32_t blendMode);
