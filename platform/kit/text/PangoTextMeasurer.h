#pragma once

#include "kit/text/TextMeasurer.h"

namespace kit {

// The real measurer, over kit::TextLayout (pango with the registry's pinned faces). It is the
// default measurer unless a test installs another.
class PangoTextMeasurer : public TextMeasurer {
 public:
  TextMeasurement measure(const AttributedString& text, const Font& defaultFont,
                          const TextLayoutOptions& options) override;
  using TextMeasurer::measure;
};

}  // namespace kit
