#pragma once

#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// Snapshots of views as they are drawn now.

// The view's bounds at scale 1, passed through JPEG at quality 0.75 and decoded again.
kit::ImagePtr rn_screenshot(kit::View& view);
kit::ImagePtr jpegScreenshot(kit::View& view);
