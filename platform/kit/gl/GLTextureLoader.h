#pragma once

#include <optional>

#include "kit/graphics/Image.h"

namespace kit {

// What the texture loader made: the texture's name and its pixel size.
struct GLTextureInfo {
  unsigned name = 0;
  int width = 0;
  int height = 0;
};

// Makes 2D textures from images in the context current on the render thread (the platform's
// texture loader). Every texture is RGBA 8 bits per channel with straight (not premultiplied)
// alpha, one mipmap level, LINEAR filtering and CLAMP_TO_EDGE wrapping; the image's top row lies
// at t = 0. Nothing when the image is empty or GL refuses it (no texture is left behind).
class GLTextureLoader {
 public:
  static std::optional<GLTextureInfo> textureWithImage(const Image& image);
};

}  // namespace kit
