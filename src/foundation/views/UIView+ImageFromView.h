#pragma once

#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// The view's layer rendered at its bounds size, scale 1.
kit::ImagePtr createImageFromView(kit::View& view);
