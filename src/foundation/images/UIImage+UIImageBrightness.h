#pragma once

#include "kit/graphics/Image.h"

// Every colour byte of the stored bitmap (premultiplied) multiplied by 1 + brightness, rounded
// half away from zero and clamped; alpha stays. Brightness 0 returns the picture itself.
kit::ImagePtr imageWithBrightness(const kit::ImagePtr& image, double brightness);
