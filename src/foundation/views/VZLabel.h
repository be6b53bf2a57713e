#pragma once

#include <cstdint>
#include <memory>

#include "kit/controls/Label.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/text/Font.h"

// The plain labels that views and cells build: a frame, a font and a text colour, and nothing else
// changed from a new label unless asked.
namespace vzlabel {

// A label with the frame, the font and the text colour.
std::shared_ptr<kit::Label> make(const kit::Rect& frame, const kit::Font& font, kit::Color colour);
// A label in the application's font at the size, in a colour 0xRRGGBB.
std::shared_ptr<kit::Label> make(const kit::Rect& frame, double size, int64_t hex);

// The same on a clear background.
std::shared_ptr<kit::Label> clear(const kit::Rect& frame, const kit::Font& font, kit::Color colour);
std::shared_ptr<kit::Label> clear(const kit::Rect& frame, double size, int64_t hex);

}  // namespace vzlabel
