#pragma once

#include <optional>
#include <string>

#include "kit/graphics/Image.h"

namespace kit {

// A picture's pixels as a PNG written for speed, for large pictures written one after another (the
// try-on's): each row filtered by its difference from the row above (PNG's "up" filter), deflated
// at the fastest level, without alpha where every pixel is opaque. Upright (the orientation
// applied); nullopt for an empty picture.
std::optional<std::string> fastPngRepresentation(const Image& image);

}  // namespace kit
