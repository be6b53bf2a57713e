#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "tryon/pipeline/VZNailPainter.h"

class VZTryOnPipeline;

// The try-on without a camera: pictures go through the detector (and video frames through the
// camera's warm-up and smoothing) exactly as camera frames do, and come back with the design painted
// on each nail found, sized from its finger and clipped to its plate (VZNailPainter).
class VZDesktopTryOn {
 public:
  struct Nail {
    kit::Point tip, base;  // the picture's own pixels
    kit::Point centre;     // the centre of the paint laid on the nail (the tip when none was), picture pixels
    double angle = 0;      // degrees, in the picture's axes: the finger's centre line when painted
    bool painted = false;  // false when the finger could not be measured near its tip
    double width = 0;      // the nail's width as sized from the finger, picture pixels
  };
  struct Result {
    bool found = false;  // a hand with at least one nail
    std::vector<Nail> nails;
    int64_t orientation = 0, condition = -1;
    bool locked = false;  // video frames: past the warm-up
    // Nothing found, and the picture has no colour (grey in every pixel): a hand is found by its
    // skin's colour, so none can be found in it.
    bool colourless = false;
    kit::ImagePtr picture;  // the picture with the design drawn (also when nothing was found)
    double detectMs = 0, plateMs = 0, drawMs = 0, composeMs = 0;
  };

  // The design's five 2D texture files.
  explicit VZDesktopTryOn(std::vector<std::string> designTextures);
  ~VZDesktopTryOn();

  // Pictures are taken in as the camera takes them (kit/capture/FrameIntake.h): one larger than the
  // camera's largest frame is tried on at that size (the result's picture is the reduced one; its
  // nails are given in the picture's own pixels), what is transparent is black.
  // A photo is one locked frame, without warm-up or smoothing.
  Result tryOnPhoto(const kit::Image& photo);
  // Successive frames of one video run through the camera's pipeline (warm-up, lock, smoothing,
  // reset after frames without nails). Every frame of one video must have the same size.
  Result tryOnVideoFrame(const kit::Image& frame);

 private:
  std::shared_ptr<const VZNailPainter> painter_;
  std::unique_ptr<VZTryOnPipeline> pipeline_;  // a video's frames, painted by the same painter
};
