/*
 * Measures text by building a TextLayout for it and returning that layout's measurement, keeping
 * nothing between calls.
 */
#include "kit/PangoTextMeasurer.h"

#include "kit/TextLayout.h"

namespace kit {

TextMeasurement PangoTextMeasurer::measure(const AttributedString& text, const Font& defaultFont,
                                           const TextLayoutOptions& options) {
  return TextLayout(text, defaultFont, options).measurement();
}

}  // namespace kit
