#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "tryon/pipeline/VZNailPainter.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"

namespace cv {
class Mat;
}
class KM2DNailBridge;
struct BGRAVideoFrame;

// The live try-on's work on each frame, without a screen: the vision facade's detection, the
// smoother and the frame loop. Each frame's result comes back as a value saying what to draw and
// what to show; the camera screen and the desktop try-on differ only in where they draw it. Runs on
// the caller's thread (the camera's frame queue), one frame at a time.
class VZTryOnPipeline {
 public:
  // The touch mode's detection: the hand's colour as sampled at the last tap (none yet: black)
  // and the threshold the pan set.
  struct Touch {
    std::optional<kit::Color> colour;
    double threshold = 0;
  };
  // One detection by a facade of its own, as the camera makes one per frame.
  struct Detected {
    VZTryOnFrameLoop::Detection detection;
    int64_t orientation = 0;
    // The detector's hand mask (a third of the frame's size, one channel), when it made one.
    std::shared_ptr<const cv::Mat> handMask;
  };
  // One drawing operation, in the order the frame asks for them.
  struct Drawing {
    enum class Kind { Pause, Switch, Nails };
    Kind kind = Kind::Pause;
    int mode = 0;                    // Switch: 0 2D, 1 3D
    std::vector<kit::Point> points;  // Nails: one nail per index present in both lists
    std::vector<float> angles;
    // Once locked, beside each point: its finger's base, its track (a new one for each new finger),
    // the detected tip it follows (-1 while it fades) and its opacity.
    std::vector<kit::Point> bases;
    std::vector<int> ids, sources;
    std::vector<float> opacities;
  };
  struct Frame {
    std::vector<Drawing> drawing;
    std::optional<int64_t> newCondition;  // the hand condition, when it changed with this frame
    bool conditionNailsFound = false;     // with it: whether this frame's detection matched nails
    bool detectionFailed = false;
    int64_t orientation = 0;
    std::shared_ptr<const cv::Mat> handMask;  // this frame's detection's hand mask, when it made one
  };

  VZTryOnPipeline();
  ~VZTryOnPipeline();
  VZTryOnPipeline(const VZTryOnPipeline&) = delete;
  VZTryOnPipeline& operator=(const VZTryOnPipeline&) = delete;

  // Finds the hand in one frame: automatically, or by the touch mode's colour and threshold.
  static Detected detect(const BGRAVideoFrame& frame, const std::optional<Touch>& touch = std::nullopt);

  // The nails of one frame as the photo try-on paints them (sized from each finger and clipped to
  // its plate), each as a picture of its own, the frame left as it is: one nail per index present
  // in both lists, the bases in the same order. A nail whose finger could not be measured has no
  // picture: the GL view draws the design at its point, at the camera's fixed nail size.
  // With `memory`, the nails are successive frames' (`tracks` and `opacities` beside the points, as
  // a locked drawing gives them): a steady finger keeps its plate, and a lost finger's picture is
  // its paint as it was, which the GL view draws at its opacity.
  static std::vector<VZNailPainter::Nail> paintNails(
      const VZNailPainter& painter, const BGRAVideoFrame& frame, const std::shared_ptr<const cv::Mat>& handMask,
      const std::vector<kit::Point>& points, const std::vector<float>& angles, const std::vector<kit::Point>& bottoms,
      const std::vector<int>& tracks = {}, const std::vector<float>& opacities = {},
      VZNailPainter::Memory* memory = nullptr);
  static std::vector<VZNailPicture> picturesOf(const std::vector<VZNailPainter::Nail>& nails);
  // The detector's hand mask as one 8-bit channel (empty without one).
  static cv::Mat handMaskOf(const std::shared_ptr<const cv::Mat>& handMask);

  // A frame of the detection page (page 0).
  Frame processFrame(const BGRAVideoFrame& frame, const std::optional<Touch>& touch = std::nullopt);
  // A frame of the 3D page (page 1): no detection.
  Frame processPageOneFrame(double frameWidth, double frameHeight);

  const std::shared_ptr<VZTryOnFrameLoop>& frameLoop() const { return loop_; }

 private:
  std::shared_ptr<KM2DNailBridge> smoother_;
  std::shared_ptr<VZTryOnFrameLoop> loop_;
  // The result of the frame being processed, filled by the loop's hooks.
  Frame current_;
};
