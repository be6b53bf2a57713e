/*
 * Picks picture files by screen width: "icon" becomes "icon@3x" at 414 points and "icon@2x" at
 * exactly 375.
 */
#include "foundation/VZScreenScale.h"

#include "foundation/UIImage+Extend.h"
#include "kit/system/Device.h"

namespace vzscreenscale {

const char* suffix() {
  return kit::Screen::main().bounds().size.width > 375 ? "@3x" : "@2x";
}

kit::ImagePtr scaledResource(const std::string& name) {
  return resourceImage(name + suffix(), "png");
}

}  // namespace vzscreenscale
