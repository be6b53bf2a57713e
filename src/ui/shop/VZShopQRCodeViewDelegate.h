#pragma once

#include "kit/graphics/Image.h"

// What the QR-code card tells its delegate.
class VZShopQRCodeViewDelegate {
 public:
  virtual ~VZShopQRCodeViewDelegate() = default;
  // The save button: the picture shown, and whether this is the button's first tap.
  virtual void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) { (void)image, (void)isFirst; }
};
