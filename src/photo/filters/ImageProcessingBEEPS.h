#pragma once

#include <memory>

#include "kit/graphics/Image.h"

// Edge-preserving smoothing (the bi-exponential edge-preserving smoother, BEEPS) of the colour
// channels of a picture: once rows first, once columns first, the two results averaged. Evens out
// skin without blurring outlines. Pure CPU work on the calling thread; one call at a time.
class ImageProcessingBEEPS {
 public:
  virtual ~ImageProcessingBEEPS() = default;
  virtual void init() {}

  // The smoothed picture, `sigma` the photometric spread on the 0–255 scale (larger smooths
  // more); spatial decay 0.1. The stored pixels are taken as they are: the result is upright-
  // flagged at scale 1. nullptr for an empty picture.
  kit::ImagePtr imageProcessingBEEPS(const kit::ImagePtr& image, double sigma);

  // The picture's stored pixels as a W × H working bitmap: red, green, blue, alpha bytes,
  // premultiplied alpha, rows without gaps. Empty for an empty picture.
  static std::unique_ptr<unsigned char[]> copyRGBAsFromImage(const kit::Image& image);
  // A picture over a working bitmap (premultiplied RGBA); the buffer is released with it.
  static kit::ImagePtr createImageFromRGBAs(std::unique_ptr<unsigned char[]> bytes, int width, int height);

  // The bitmap being produced (not owned).
  void setClassRawData(unsigned char* data) { classRawData_ = data; }

 private:
  unsigned char* classRawData_ = nullptr;
};
