#pragma once

#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"

// A 1 × 1 picture (scale 1) filled with the colour.
kit::ImagePtr createImageWithColor(const kit::Color& color);
