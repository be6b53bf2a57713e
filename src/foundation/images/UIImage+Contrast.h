#pragma once

#include "kit/graphics/Image.h"

// Colour bytes spread around the middle grey: round((v − 127.5) × contrast) + 128, clamped.
// Contrast 1 returns the picture itself.
kit::ImagePtr imageWithContrast(const kit::ImagePtr& image, double contrast);
// Brightness first, then contrast; (1, 0) returns the picture itself.
kit::ImagePtr imageWithContrast(const kit::ImagePtr& image, double contrast, double brightness);
