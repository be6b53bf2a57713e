#pragma once

#include <memory>

#include "kit/text/TextMeasurer.h"

namespace lqtest {

// Installs a measurer with fixed metrics for the scope, for tests whose layouts follow from text
// sizes: every character `advance` × the font size wide (CJK twice that), lines `lineHeight` ×
// the font size high. Tests that need real sizes use the default measurer and read its values.
class FixedTextMeasuring : public kit::ScopedTextMeasurer {
 public:
  explicit FixedTextMeasuring(double advance = 0.5, double lineHeight = 1.2)
      : kit::ScopedTextMeasurer(std::make_shared<kit::FixedTextMeasurer>(advance, lineHeight)) {}
};

}  // namespace lqtest
