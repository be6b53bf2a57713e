#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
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
    // The detector's hand mask (the detection image's size, one channel), when it made one.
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
    // Whether the loop looks for a hand, when that changed with this frame (it has gone more than
    // VZTryOnFrameLoop::kEmptyFramesBeforeReset frames without a nail, or found one after them).
    std::optional<bool> lookingForHand;
    int64_t orientation = 0;
    std::shared_ptr<const cv::Mat> handMask;  // this frame's detection's hand mask, when it made one
  };

  VZTryOnPipeline();
  ~VZTryOnPipeline();
  VZTryOnPipeline(const VZTryOnPipeline&) = delete;
  VZTryOnPipeline& operator=(const VZTryOnPipeline&) = delete;

  // Finds the hand in one frame: automatically, or by the touch mode's colour and threshold. The
  // detector looks at the frame reduced to a third, or to kDetectionLongSide pixels where that is
  // shorter: its outline measures (a fingertip's turn over 30 outline points, candidates a few
  // points apart) count pixels, and were decided on photographs whose detection images are at most
  // that long, so a larger frame of the same hand finds the same fingertips. A frame under
  // kSmallestFrame pixels a side shows no hand: its nails would be a pixel or two across.
  static Detected detect(const BGRAVideoFrame& frame, const std::optional<Touch>& touch = std::nullopt);
  static constexpr int kDetectionLongSide = 360;
  static constexpr uint64_t kSmallestFrame = 64;
  // Whether the frame shows any colour: false when every pixel looked at (a grid of at most 64 by
  // 64) is grey, its three channels within kGreyLevels of each other.
  static bool showsColour(const BGRAVideoFrame& frame);
  static constexpr int kGreyLevels = 2;

  // The design the nails are painted with, from the next frame painted on (whose nails then start
  // afresh: nothing of the last design's is kept). Any thread.
  void paintWith(std::shared_ptr<const VZNailPainter> painter);
  // The nails a processed frame draws, painted on it, in the frame's pixels: what the camera screen
  // draws over its preview and the desktop video into its pictures, each through the fit of the
  // frame where it shows (kit::FrameFit).
  struct PaintedNails {
    // One per nail drawn, in the drawing's order: the nail as painted, the point and angle it is
    // drawn at (the finger's filter's), how opaque it is drawn (a lost finger's fades; a tip that is
    // no fingertip is drawn nowhere, not even with the design at the camera's fixed size) and the
    // detected tip it follows (-1 while it fades).
    std::vector<VZNailPainter::Nail> nails;
    std::vector<kit::Point> points;
    std::vector<float> angles, opacities;
    std::vector<int> sources;
    // The same nails in the order of the frame's detected tips, as the shot hands them over and a
    // video reports them: tip i's nail, or an unpainted one for a tip no drawn nail follows.
    std::vector<VZNailPainter::Nail> byTip;
    bool drawn = false;  // the frame draws nails (false where its drawing ends cleared)
  };
  // The nails the frame processed last asks to draw (its last nails drawing; none where the frame
  // cleared them), painted on `frame` by the design's painter as the photo try-on paints them: each
  // as a picture of its own, the frame left as it is, or, with `canvas` (the frame's pixels, or a
  // copy of them), into it. Once locked, the fingers are followed from frame to frame
  // (VZNailPainter::Memory): a steady finger keeps its plate, a lost finger's paint fades where it
  // was, and a hand lost for a few frames takes its nails over where it is found again. One nail
  // per point drawn, in the drawing's order; none without a design. Runs on the frame queue.
  PaintedNails paintNails(const BGRAVideoFrame& frame, const Frame& processed, cv::Mat* canvas = nullptr,
                          VZNailPainter::Timing* timing = nullptr);
  // The drawing whose nails paintNails paints: the frame's last nails drawing, unless a pause
  // cleared it after.
  static const Drawing* nailsDrawing(const Frame& processed);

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
  // The design's painter, as paintWith gave it (under its lock), and what the frames painted keep of
  // their nails, with the painter they were painted by.
  mutable std::mutex painterMutex_;
  std::shared_ptr<const VZNailPainter> painter_;
  std::unique_ptr<VZNailPainter::Memory> memory_;
  std::shared_ptr<const VZNailPainter> memoryPainter_;
  // The result of the frame being processed, filled by the loop's hooks.
  Frame current_;
};
