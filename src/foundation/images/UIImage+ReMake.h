#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// A transparent picture of the full size (screen scale) with the picture, scaled by zoom, centred.
kit::ImagePtr remakeImageWithFullSize(const kit::ImagePtr& image, kit::Size fullSize, double zoom);
// The empty-picture placeholder ("empty_picture") remade at that size and zoom; nothing when the
// resource is missing.
kit::ImagePtr phImageWithSize(kit::Size fullSize, double zoom);
