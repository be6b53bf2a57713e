#pragma once

#include <memory>

#include "kit/Geometry.h"

namespace kit {

// The platform's orientation tags, numbered as the platform numbers them.
enum class ImageOrientation : int {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
  UpMirrored = 4,
  DownMirrored = 5,
  LeftMirrored = 6,
  RightMirrored = 7,
};

// An immutable picture: BGRA pixels (8 bits, straight alpha) with a scale and an orientation.
// Its pixels are reached through kit/ImageCV.h, so that this header stays light.
class Image {
 public:
  struct Storage;

  Image(std::shared_ptr<const Storage> storage, double scale, ImageOrientation orientation);

  // Size in points as shown: the stored pixels turned by the orientation, divided by the scale.
  Size size() const;
  double scale() const { return scale_; }
  ImageOrientation imageOrientation() const { return orientation_; }
  // Size of the stored pixels, before the orientation.
  int pixelWidth() const;
  int pixelHeight() const;
  bool isEmpty() const { return pixelWidth() == 0 || pixelHeight() == 0; }

  const std::shared_ptr<const Storage>& storage() const { return storage_; }

 private:
  std::shared_ptr<const Storage> storage_;
  double scale_ = 1;
  ImageOrientation orientation_ = ImageOrientation::Up;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace kit
