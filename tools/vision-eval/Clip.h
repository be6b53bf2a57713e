#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "PaintScoring.h"
#include "kit/core/Geometry.h"

namespace cv {
class Mat;
}

namespace visioneval {

// A video made from one photograph with a motion known frame by frame: the photograph (scaled to
// the clip's size) moved and scaled about its middle, with fresh noise in every frame; its nail
// mask takes the same motion. Frames are made when asked for, so a long clip of large frames holds
// no more than one.
class Clip {
 public:
  struct Params {
    int frames = 100;
    // 0: the photograph's own size; otherwise it is turned to the frame's way up when it lies the
    // other way, scaled to cover the frame with its shape kept, and cut to the frame's middle.
    int width = 0, height = 0;
    bool moving = true;  // false: a still hand, only the noise changes
    double noise = 3;    // Gaussian noise per channel, in levels
    uint32_t seed = 1;
  };
  // Where the photograph lies in frame i: x' = scale * (x - cx) + cx + dx, likewise for y, about
  // the frame's middle (cx, cy).
  struct Motion {
    double dx = 0, dy = 0, scale = 1;
  };

  // `photo`: 8-bit BGR; `mask`: 8-bit, the photograph's size, or empty.
  Clip(const cv::Mat& photo, const cv::Mat& mask, Params params);
  ~Clip();

  int frames() const { return params_.frames; }
  Motion motion(int i) const;
  // Frame i as BGRA, and the nail mask moved with it (empty without a mask).
  cv::Mat frame(int i) const;
  cv::Mat mask(int i) const;

 private:
  Params params_;
  struct Pictures;
  std::shared_ptr<Pictures> pictures_;
};

// How a clip's frames were painted, frame by frame: each painted design (the paint's pieces, joined
// across gaps of a few pixels) is off the nails when hardly any of it (under a tenth) lies on the
// nail mask moved with the frame; a frame's painted pixels change where they are painted in one of
// two successive painted frames but not in the other. Each frame with a mask is also scored as a
// photograph is against its nails (PaintScoring.h), every frame's pixels pooled.
class ClipScore {
 public:
  // `before`, `after`: the frame given and the frame painted (8-bit, 3 or 4 channels); `mask`:
  // the frame's nail mask, or empty.
  void add(const cv::Mat& before, const cv::Mat& after, const cv::Mat& mask);
  // The same from the frame's painted pixels (8-bit, non-zero painted).
  void addPainted(const cv::Mat& painted, const cv::Mat& mask);

  // The last frame added: its designs, the centres of those off the nails (frame pixels) and its
  // painted pixels changing since the frame before, over those painted in either.
  struct FrameScore {
    int designs = 0;
    std::vector<kit::Point> off;
    double changed = 0, either = 0;
    std::optional<PaintScore> paint;  // with a mask
  };
  const FrameScore& lastFrame() const { return last_; }

  int frames() const { return frames_; }
  int designs() const { return designs_; }
  int designsOff() const { return designsOff_; }
  int framesWithDesignsOff() const { return framesOff_; }
  std::optional<double> offShare() const;
  // Painted pixels changing from frame to frame over the pixels painted in either.
  std::optional<double> changingShare() const;
  // The pixels behind changingShare().
  double changedPx() const { return changed_; }
  double eitherPx() const { return either_; }
  // Each nail painted and the paint off the nails, over the frames with a mask.
  const PaintTotals& paint() const { return paint_; }

 private:
  int frames_ = 0, designs_ = 0, designsOff_ = 0, framesOff_ = 0;
  double changed_ = 0, either_ = 0;
  PaintTotals paint_;
  FrameScore last_;
  std::shared_ptr<cv::Mat> lastPainted_;
};

}  // namespace visioneval
