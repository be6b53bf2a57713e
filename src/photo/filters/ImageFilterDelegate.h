#pragma once

#include "kit/graphics/Image.h"

// Receives the pictures of an ImageFilter. Optional: answers false when not implemented.
class ImageFilterDelegate {
 public:
  virtual ~ImageFilterDelegate() = default;
  // The picture through the look asked for, or nullptr when none could be made.
  virtual bool getFilterImage(const kit::ImagePtr& image) {
    (void)image;
    return false;
  }
};
