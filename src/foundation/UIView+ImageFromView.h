#pragma once

#include "kit/Image.h"
#include "kit/View.h"

// The view's layer rendered at its bounds size, scale 1.
kit::ImagePtr createImageFromView(kit::View& view);
