#pragma once

#include <string>

#include "kit/graphics/Image.h"

// Pictures the shop screens read from the bundle by file name and type "png" ("store_back@2x").
namespace vzshopimages {

// The picture, or null when the bundle has no such file.
kit::ImagePtr png(const std::string& name);

}  // namespace vzshopimages
