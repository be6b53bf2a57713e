#pragma once

#include <cstdint>
#include <memory>

#include "kit/core/Geometry.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"

// The stored bitmap turned by the angle (radians) about its centre on a transparent bitmap that
// holds the whole turned picture (sides truncated to whole pixels); nothing when that bitmap
// cannot be made.
kit::ImagePtr rotateInRadians(const kit::ImagePtr& image, double radians);
// A bitmap surface (origin bottom left); nothing for a zero side. The bytes per row are the
// graphics layer's choice.
std::unique_ptr<kit::GraphicsContext> createARGBBitmapContext(uint64_t width, uint64_t height, uint64_t bytesPerRow);
// The picture stretched to the size at scale 1, passed once through PNG.
kit::ImagePtr scalarImageToSize(const kit::ImagePtr& image, kit::Size size);
