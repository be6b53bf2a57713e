#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

// A nail of the try-on as the adjustment page's sticker shows it, for the pages that lay the
// placed nails over the photo again.
namespace vzplacednail {

// The nail's still picture with its GIF (when the path names one that can be read) playing over
// it every `interval` seconds: `size` points big, centred at `center` in its future superview and
// turned by `angle` radians (positive turns clockwise on screen). Null when there is neither a
// picture nor a GIF to show.
std::shared_ptr<kit::ImageView> make(const kit::ImagePtr& still, const std::string& gifPath, kit::Size size,
                                     kit::Point center, double angle, double interval);

}  // namespace vzplacednail
