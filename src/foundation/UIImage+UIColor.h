#pragma once

#include "kit/Color.h"
#include "kit/Image.h"

// A 1 × 1 picture (scale 1) filled with the colour.
kit::ImagePtr createImageWithColor(const kit::Color& color);
