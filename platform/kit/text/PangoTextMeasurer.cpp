#include "kit/text/PangoTextMeasurer.h"

#include "kit/text/TextLayout.h"

namespace kit {

TextMeasurement PangoTextMeasurer::measure(const AttributedString& text, const Font& defaultFont,
                                           const TextLayoutOptions& options) {
  return TextLayout(text, defaultFont, options).measurement();
}

}  // namespace kit
