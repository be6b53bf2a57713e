#pragma once

#include <string>

#include "kit/controls/Label.h"

// A label whose text starts at its top edge: setting the text fits the label's height to it,
// keeping its origin, width and transform.
class topAlignLabel : public kit::Label {
 public:
  void setText(const std::string& text) override;
};
