#pragma once

#include <string>

#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/text/Font.h"

// Text and logo watermarks.

// A 200-point-wide picture of the logo (upright, top left) with the text in red below it.
kit::ImagePtr imageWithLogoText(const kit::ImagePtr& image, const kit::ImagePtr& logo, const std::string& text);
// The picture with the text drawn in the rectangle in the colour and font, with a shadow.
kit::ImagePtr imageWithStringWaterMark(const kit::ImagePtr& image, const std::string& text, const kit::Rect& rect,
                                       const kit::Color& color, const kit::Font& font);
// The picture with the text drawn at the point, without a shadow.
kit::ImagePtr imageWithStringWaterMark(const kit::ImagePtr& image, const std::string& text, kit::Point point,
                                       const kit::Color& color, const kit::Font& font);
// The image with the logo in its bottom-right corner (bitmaps drawn as stored); the receiver plays
// no part.
kit::ImagePtr imageWithLogoImage(const kit::Image& receiver, const kit::ImagePtr& image, const kit::ImagePtr& logo);
// The picture with the mask picture drawn into the rectangle.
kit::ImagePtr imageWithWaterMask(const kit::ImagePtr& image, const kit::ImagePtr& mask, const kit::Rect& rect);
// The image with the overlay blended (overlay mode, alpha 0.4) over its bottom-left corner; the
// receiver plays no part.
kit::ImagePtr imageWithTransImage(const kit::Image& receiver, const kit::ImagePtr& image,
                                  const kit::ImagePtr& transparentImage);
