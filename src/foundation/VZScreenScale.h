#pragma once

#include <string>

#include "kit/graphics/Image.h"

// Which of a picture's "@2x"/"@3x" variants the application picks for the main screen.
namespace vzscreenscale {

// "@3x" on screens wider than 375 points, else "@2x".
const char* suffix();

// The resource picture `name` + suffix() of type "png".
kit::ImagePtr scaledResource(const std::string& name);

}  // namespace vzscreenscale
