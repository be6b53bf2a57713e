#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

class EAGLView;
class OpenGLDrawARNail;

// The camera's drawing set-up without a screen: a GL view turned a quarter turn as the camera lays
// it over its preview, the drawing facade with a design's five textures and the camera's nail size,
// and the read-back frame composited over the camera frame with its alpha.
class VZTryOnCompositor {
 public:
  // The GL view's long side in points, as on a 375-point-wide phone (W x 4 / 3).
  static constexpr double kViewLongSide = 500;

  VZTryOnCompositor(kit::Size frameSize, const std::vector<std::string>& designTextures);
  ~VZTryOnCompositor();

  OpenGLDrawARNail& facade() { return *facade_; }
  // The last presented GL frame over the camera frame (both frame-sized, landscape).
  kit::ImagePtr compose(const kit::Image& cameraFrame) const;

 private:
  std::shared_ptr<EAGLView> view_;
  std::shared_ptr<OpenGLDrawARNail> facade_;
};
