#pragma once

#include <vector>

#include "kit/graphics/Image.h"

// Receives the look previews of a TableViewImageFilter. Both operations are optional: they answer
// false when not implemented.
class TableViewImageFilterDelegate {
 public:
  virtual ~TableViewImageFilterDelegate() = default;
  // One preview, just captured.
  virtual bool getTabelViewImage(const kit::ImagePtr& preview) {
    (void)preview;
    return false;
  }
  // All eighteen previews, in look order.
  virtual bool getTabelViewImageArray(const std::vector<kit::ImagePtr>& previews) {
    (void)previews;
    return false;
  }
};
