#pragma once

#include <optional>

#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"

namespace lq {

// A blurred copy of a picture, as frosted backdrops use it:
// - radius: the blur radius in points (times the picture's scale in pixels); a near-gaussian
//   blur made of three box passes. A radius below 0.01 does not blur.
// - tintColor: laid over the whole result with its own alpha (none: no tint).
// - saturationDeltaFactor: 1 keeps the colours, 0 gives grey, above 1 deepens them
//   (luminance is kept).
// - maskImage: where given, the blurred and saturated picture shows through the mask's alpha
//   (scaled to the picture) and the original shows elsewhere; the tint still covers all.
// The result is upright, at the picture's scale, with its alpha. nullptr for an empty picture.
kit::ImagePtr applyBlur(const kit::Image& image, double radius, std::optional<kit::Color> tintColor,
                        double saturationDeltaFactor, const kit::Image* maskImage = nullptr);

}  // namespace lq
