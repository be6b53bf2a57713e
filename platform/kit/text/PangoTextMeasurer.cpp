/*
 * Takes the measurement from a cached layout, so repeated calls with equal arguments can share one
 * layout.
 */
#include "kit/text/PangoTextMeasurer.h"

#include "kit/text/TextLayoutCache.h"

namespace kit {

TextMeasurement PangoTextMeasurer::measure(const AttributedString& text, const Font& defaultFont,
                                           const TextLayoutOptions& options) {
  return cachedTextLayout(text, defaultFont, options)->measurement();
}

}  // namespace kit
