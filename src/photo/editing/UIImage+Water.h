#pragma once

#include <cstdint>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"

// Watermarks: a text or a small picture at a corner or the centre of a picture.
// Positions: 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre; any other value is
// the top left. The margin is added to the mark's origin.

// The picture (at the screen's scale) with the text drawn on one line in the system font of
// `fontPoint` and the colour. nullptr for an empty picture.
kit::ImagePtr waterWithText(const kit::Image& receiver, const std::string& text, int32_t direction,
                            const kit::Color& fontColor, double fontPoint, kit::Point marginXY);
// The picture (at the screen's scale) with the mark drawn scaled into `waterSize`, or at its own
// size when that is (0, 0). nullptr for an empty picture.
kit::ImagePtr waterWithWaterImage(const kit::Image& receiver, const kit::Image& waterImage, int32_t direction,
                                  kit::Size waterSize, kit::Point marginXY);
// The rectangle of the text, measured on one line, placed in `rect`.
kit::Rect calWidth(const kit::Image& receiver, const std::string& text, const kit::TextAttributes& attr,
                   int32_t direction, const kit::Rect& rect, kit::Point marginXY);
// A rectangle of `size` placed at the position in `rect` (whose origin is not added), then moved
// by the margin.
kit::Rect rectWithRect(const kit::Image& receiver, const kit::Rect& rect, kit::Size size, int32_t direction,
                       kit::Point marginXY);
