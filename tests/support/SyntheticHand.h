#pragma once

#include <cstdint>
#include <vector>

#include "kit/graphics/ImageCV.h"

namespace lqtest {

// A camera frame with a drawn hand and its ground truth, for the vision tests and benchmarks.
//
// The frame is landscape BGRA, as the camera delivers it. The hand enters from the right edge (the
// arm runs out of the frame there) and points its fingers to the left; it keeps clear of the other
// three edges. Its colour lies well inside the automatic skin band (Cr 135..165, Cb 95..125), the
// background well outside it, also after the optional shading.
//
// Every shape is drawn from ranges fixed here, not from what the detector happens to find:
//   palm width          22..35 % of the frame height (the palm is as long as it is wide)
//   finger length       0.7..1.1 palm widths, tip to base
//   finger width        0.17..0.25 palm widths
//   neighbouring fingers 8..25 degrees apart; the middle finger along the arm
//   thumb               35..60 degrees beyond the index
// A draw whose hand (or blob) would not fit the frame with a margin is drawn again from the same
// random stream, so a seed always gives the same picture.
class SyntheticHand {
 public:
  struct Params {
    int width = 1280;
    int height = 720;
    int rowPaddingPixels = 0;  // bytes per row = (width + rowPaddingPixels) * 4
    uint32_t seed = 1;
    bool hand = true;         // false: background (and the blob, if asked) only
    bool secondBlob = false;  // a skin-coloured ellipse without fingers, away from the hand
    double noiseSigma = 0;    // Gaussian noise per channel, in levels (at most 8)
    double blurSigma = 0;     // Gaussian blur, in pixels (at most 2)
    double shading = 0;       // brightness ramps linearly from 1 - shading to 1 + shading (at most 0.2)
    // Nail plates on the fingers, this much brighter than the skin (at most 0.3): 0.7 of the
    // finger's width wide, 0.9 long, their free edge a tenth of a width inside the finger's end. The
    // back of a hand shows its nails; 0 draws fingertips without plates, as the palm side's pads.
    double nailLift = 0.15;
  };

  // One finger in the detector's own terms, in frame pixels: the tip is the end of the finger's
  // outline, the base the middle of the finger where it leaves the palm, and the angle the nail
  // angle from the tip towards the base (degrees from the image's downward axis towards its
  // rightward axis: base straight below the tip 0, to the right 90, to the left -90, above 180).
  struct Finger {
    cv::Point2d tip;
    cv::Point2d base;
    double angle = 0;
    double width = 0;
    double length = 0;
  };

  struct Blob {
    cv::Point2d center;
    cv::Size2d semiAxes;
    double rotation = 0;  // degrees
  };

  // Orientation codes of the frame as the hand detector names them.
  static constexpr int kEntersFromRight = 1;  // the hand's box touches the right border only
  static constexpr int kTouchesNoBorder = 0;  // a blob alone
  static constexpr int kNoOutline = 7;        // nothing skin-coloured at all

  cv::Mat frame;                // CV_8UC4 view into a buffer of (width + rowPaddingPixels) pixels per row
  cv::Mat mask;                 // CV_8UC1, 255 where skin covers at least half a pixel (hand and blob)
  cv::Mat nailMask;             // CV_8UC1, 255 where a nail plate covers at least half a pixel (nailLift > 0)
  std::vector<Finger> fingers;  // thumb, index, middle, ring, little; empty without a hand
  cv::Point2d palmCenter;
  double palmWidth = 0;
  bool thumbDown = false;  // the thumb is on the lower side (larger y)
  int orientation = kNoOutline;
  bool hasBlob = false;
  Blob blob;
  cv::Vec3b skinBgr;
  cv::Vec3b backgroundBgr;

  static SyntheticHand generate(const Params& params);

  // The nail angle from a tip towards a base, as the detector defines it (degrees).
  static double nailAngle(cv::Point2d tip, cv::Point2d base);
  // The padding bytes after each row carry this pattern (skin-coloured, so a reader that ignores
  // the row step sees skin where there is none).
  static cv::Vec4b paddingPixel(const SyntheticHand& hand);
};

}  // namespace lqtest
