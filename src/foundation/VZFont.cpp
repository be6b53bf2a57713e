/*
 * Builds fonts from kAppFontName; only the size varies.
 */
#include "foundation/VZFont.h"

namespace vzfont {

kit::Font appFont(double size) {
  return kit::Font::named(kAppFontName, size);
}

}  // namespace vzfont
