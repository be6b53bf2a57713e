#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

class VZTryOnCompositor;
class VZTryOnPipeline;

// The try-on without a camera: pictures go through the detector and the drawing exactly as camera
// frames do, and come back with the design drawn on each nail found.
class VZDesktopTryOn {
 public:
  struct Nail {
    kit::Point tip, base;  // the picture's own pixels
    kit::Point centre;     // the centre of the painted nail as drawn, in the picture's own pixels
    double angle = 0;      // degrees, in the picture's axes
  };
  struct Result {
    bool found = false;  // a hand with at least one nail
    std::vector<Nail> nails;
    int64_t orientation = 0, condition = -1;
    bool locked = false;    // video frames: past the warm-up
    kit::ImagePtr picture;  // the picture with the design drawn (also when nothing was found)
    double detectMs = 0, drawMs = 0, composeMs = 0;
  };

  // The design's five 2D texture files.
  explicit VZDesktopTryOn(std::vector<std::string> designTextures);
  ~VZDesktopTryOn();

  // A photo is one locked frame, without warm-up or smoothing.
  Result tryOnPhoto(const kit::Image& photo);
  // Successive frames of one video run through the camera's pipeline (warm-up, lock, smoothing,
  // reset after frames without nails). Every frame of one video must have the same size.
  Result tryOnVideoFrame(const kit::Image& frame);

 private:
  std::vector<std::string> textures_;
  std::unique_ptr<VZTryOnCompositor> photoCompositor_;
  kit::Size photoSize_;
  std::unique_ptr<VZTryOnCompositor> videoCompositor_;
  std::unique_ptr<VZTryOnPipeline> pipeline_;
};
