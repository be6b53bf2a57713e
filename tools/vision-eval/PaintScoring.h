#pragma once

#include <opencv2/core/mat.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Scoring.h"

namespace visioneval {

// How the try-on painted a picture, against its nails drawn by hand.
struct PaintScore {
  struct Nail {
    int nail = 0;         // the drawn nail (its place among the mask's regions, top to bottom)
    double coverage = 0;  // the share of the nail's pixels painted
    double distance = 0;  // from the painted patch's centre to the nail's, in nail diameters
  };
  int nails = 0;            // nails drawn in the mask
  std::vector<Nail> found;  // nails with a painted patch within reach, nearest first
  double paintedPx = 0;     // every painted pixel
  double offNailsPx = 0;    // painted pixels outside every drawn nail

  // The share of the paint outside every nail; nothing when nothing was painted.
  std::optional<double> spill() const;
  std::optional<double> medianCoverage() const;
  std::optional<double> medianDistance() const;
};

// A pixel is painted where the try-on changed one of its colour channels by more than this.
constexpr int kPaintedThreshold = 10;

// The pixels the try-on changed: 255 where any channel of `tried` differs from `photo` (both
// 8-bit, three or four channels, the same size) by more than `threshold`.
cv::Mat paintedPixels(const cv::Mat& photo, const cv::Mat& tried, int threshold = kPaintedThreshold);

// The same from lacquer-tryon's record of its paint (`changes`: 8-bit, one channel, each pixel the
// largest change the try-on made to any of its colour channels).
cv::Mat paintedFromChanges(const cv::Mat& changes, int threshold = kPaintedThreshold);

// Where the try-on painted a photograph, read from its try-on folder (as lacquer-tryon --out writes
// it): from <name>-tryon.png, which loses nothing, compared with the photograph; or, beside a JPEG
// picture (<name>-tryon.jpg), from the record of its paint (<name>-tryon.paint.png), since a JPEG's
// own loss changes nearly every pixel a little and its blocks round the paint by more. A JPEG read
// as the picture itself would count its loss as paint.
struct TriedPaint {
  bool ok = false;     // false: it cannot be scored (`error` says why)
  bool tried = false;  // a picture was found; none where lacquer-tryon found no hand
  cv::Mat painted;     // 8-bit, the photograph's size, 255 where painted (with `tried`)
  std::string error;
};
TriedPaint readTriedPaint(const std::string& photoPath, const cv::Mat& photo, const std::string& triedDir);

// Scores painted pixels (8-bit, non-zero painted) against a nail mask of the same size (non-zero:
// nail; one connected region is one nail). Painted pixels a few pixels apart form one patch; a
// patch of fewer than `minPatchPx` pixels is left out of the matching (but not of the spill).
PaintScore scorePaint(const cv::Mat& painted, const cv::Mat& mask, double minPatchPx = 20);

// How the try-on painted `photo` against its nail mask: `tried` is its picture (the same size), or
// empty where the try-on wrote none (it finds no hand there), which painted no nail.
PaintScore scoreTried(const cv::Mat& photo, const cv::Mat& tried, const cv::Mat& mask);
// The same from where it painted (readTriedPaint): empty where it painted nothing.
PaintScore scoreTriedPaint(const cv::Mat& painted, const cv::Mat& mask);

// Figures over a set of pictures: the medians over every found nail and over the pictures' spills.
class PaintTotals {
 public:
  void add(const PaintScore& s);
  int nails() const { return nails_; }
  int found() const { return static_cast<int>(coverages_.size()); }
  std::optional<double> recall() const;
  std::optional<double> medianCoverage() const { return median(coverages_); }
  std::optional<double> medianSpill() const { return median(spills_); }
  std::optional<double> medianDistance() const { return median(distances_); }
  // The paint outside every nail over all the paint, every picture's pixels pooled.
  std::optional<double> pooledSpill() const;

 private:
  int nails_ = 0;
  double paintedPx_ = 0, offNailsPx_ = 0;
  std::vector<double> coverages_, spills_, distances_;
};

}  // namespace visioneval
