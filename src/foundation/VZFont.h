#pragma once

#include "kit/text/Font.h"

// The application's typeface, named once for every screen.
namespace vzfont {

// The application's font name.
inline constexpr const char* kAppFontName = "FZLanTingHeiS-EL-GB";

// The application's font at a size.
kit::Font appFont(double size);

}  // namespace vzfont
