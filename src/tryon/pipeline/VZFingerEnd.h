#pragma once

#include <algorithm>
#include <opencv2/core.hpp>
#include <vector>

#include "tryon/pipeline/VZNailPainter.h"

// The painter's reading of a finger near its tip: the finger measured on the hand's outline and
// the photograph, and whether its end is a fingertip whose nail plate shows.
namespace vzfingerend {

// The detector's hand mask stretched over the frame, read with bilinear weights.
class HandSampler {
 public:
  HandSampler(const cv::Mat& mask, cv::Size frame)
      : mask_(mask), sx_(double(mask.cols) / frame.width), sy_(double(mask.rows) / frame.height) {}

  // inside() for every pixel of `roi` (frame pixels), 255 or 0: the mask's part under it
  // stretched over it with the same bilinear weights.
  cv::Mat region(const cv::Rect& roi) const;

  bool inside(cv::Point2d p) const {
    const double x = (p.x + 0.5) * sx_ - 0.5, y = (p.y + 0.5) * sy_ - 0.5;
    if (!(x >= 0 && y >= 0 && x <= mask_.cols - 1 && y <= mask_.rows - 1)) return false;
    const int x0 = std::min(int(x), mask_.cols - 2 < 0 ? 0 : mask_.cols - 2);
    const int y0 = std::min(int(y), mask_.rows - 2 < 0 ? 0 : mask_.rows - 2);
    const int x1 = std::min(x0 + 1, mask_.cols - 1), y1 = std::min(y0 + 1, mask_.rows - 1);
    const double fx = x - x0, fy = y - y0;
    const double v =
        (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x1, y0)) + fy * ((1 - fx) * at(x0, y1) + fx * at(x1, y1));
    return v >= 128;
  }

 private:
  double at(int x, int y) const { return mask_.at<uchar>(y, x); }
  const cv::Mat& mask_;
  double sx_, sy_;
};

// The finger near its tip: its end on the centre line, the line's direction (towards the base) and
// its width, from the hand outline's two sides.
struct FingerEnd {
  bool ok = false;
  cv::Point2d end, axis;
  double width = 0;
};

// The fingers of one frame measured near their tips (a finger left out, lost or off the frame, has
// no axis), and the hand's middle finger width, which sizes a finger that could not be measured.
struct HandMeasure {
  std::vector<FingerEnd> fingers;
  double width = 0;
};
HandMeasure measureHand(const cv::Mat& frame, const cv::Mat& handMask, const HandSampler& hand,
                        const std::vector<VZNailPainter::Finger>& fingers);

// A nail lies at the end of a finger, and a finger ends in the open: ahead of its end, along its
// line, lies neither the hand's outline nor the finger's own colour (within kSameColour of the
// finger's just behind its end), on most of the points looked at (a fifth to a half of the finger's
// width ahead, across its middle half). An end with the hand ahead of it is a gap between fingers
// held together, a fold, or where the skin mask stops short on a finger, not a fingertip; nor is one
// whose first point ahead, a fifth of its width on, lies beyond the frame's edge: the finger runs on
// out of the frame, and its nail with it.
bool endsInTheOpen(const cv::Mat& frame, const HandSampler& hand, cv::Point2d end, cv::Point2d axis, double width);

// A nail of another colour than the skin (painted, dark) is left out of the skin mask, which then
// ends at the cuticle: the finger ends where the photograph's finger ends. Past the mask's end,
// along the finger's line, lies a nail when what follows is unlike both the finger's skin just
// behind the end and the background beside the finger (each further than kSameColour), goes on
// unlike the background (or on the hand again, the pad beyond the nail) and ends in it within
// kNailBeyond finger widths, no wider than the finger (half a width and more out from its line
// lies the background or the hand). Elsewhere the mask's end stays.
constexpr double kNailBeyond = 1.3;
cv::Point2d endPastTheMask(const cv::Mat& frame, const HandSampler& hand, cv::Point2d end, cv::Point2d axis,
                           double width);

// The nail's length as the photograph shows it, in pixels, or 0, and how strong the cuticle's step
// is (-1 where it could not be looked for): the distance between its free edge and its cuticle, the strongest colour
// steps along the finger's centre line (Lab, averaged over the middle half of the nail across the line). The free edge
// is the finger's own end, or a step inside it at least half as strong where the fingertip's pad shows beyond the nail;
// the cuticle lies 0.7 to 1.4 of the predicted `length` further on. Only the distance is taken: a step just inside the
// end may as well be a white free edge's line as the pad's, so the nail keeps its place from the finger's end. Each
// pixel read is the mean of the (2r + 1)^2 round it.
struct NailSeen {
  double length = 0;        // pixels, or 0
  double cuticleStep = -1;  // the cuticle's colour step (Lab), -1 where none could be looked for
};
NailSeen findNailLength(const cv::Mat& frame, cv::Point2d end, cv::Point2d axis, double width, double length,
                        int r = 0);

// The colour step of the cuticle at a finger's end, for a nail about as long as it is wide
// (whatever the design), or -1 where the finger lies too near the frame's edge to look. Each pixel is
// read as the mean of the box round it, a thirtieth of the nail's width either side (three by three
// at least: a camera's noise alone makes steps of a few Lab units between single pixels): in a box
// of set pixels a larger picture of the same finger shows more of its skin's texture, whose steps
// are no cuticle's.
double cuticleStep(const cv::Mat& frame, const FingerEnd& f);

// A nail belongs where a nail plate is: a finger's end whose cuticle step a person could not see is
// the skin between fingers, the back of the hand or a fingertip's pad. Only a finger measured on
// its sides is judged: the line and end of one that could not be are the detector's guess. The
// step of its cuticle, or -1 where the finger is not judged.
double plateStep(const cv::Mat& frame, const FingerEnd& f);

}  // namespace vzfingerend
