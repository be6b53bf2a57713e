#pragma once

#include <opencv2/core.hpp>
#include <vector>

// The nail plate in the photograph round a fingertip, for the painter to clip its nail to: the
// design laid over the frame, the region seen at smaller scales, the plate found there by GrabCut
// or by colour, and how soft the photograph is round it.
namespace vznailplate {

// A nail picture laid on the frame: resized to the nail's width x length, with the middle of its
// top edge at `edge` and its top-to-bottom along `axis`.
class LaidDesign {
 public:
  LaidDesign(const cv::Mat& design, cv::Point2d edge, cv::Point2d axis, double width, double length);

  // The picture over the frame pixels of `box`.
  cv::Mat over(const cv::Rect& box) const;
  // The picture at the frame pixels (xs[i], ys[j]), as over() gives them there.
  cv::Mat at(const std::vector<int>& xs, const std::vector<int>& ys) const;
  // The frame pixels it covers in part.
  cv::Rect bounds() const;

 private:
  cv::Mat sized_;
  cv::Matx23d toFrame_, toDesign_;
};

// The region `roi` of the frame seen at a smaller scale: its colours averaged over each small
// pixel, and the predicted nail and the hand read where a nearest-neighbour resize reads them.
struct SmallRegion {
  cv::Mat bgr, seed, hand;
  double scale = 1;  // small pixels per frame pixel, across

  // `onHand`: the hand over the region (8-bit, 0 or 255). The colours are averaged from `larger`,
  // the region already seen at a scale between the frame's and this one, when there is one.
  SmallRegion(const cv::Mat& frame, const cv::Rect& roi, const LaidDesign& predicted, const cv::Mat& onHand, double k,
              const SmallRegion* larger = nullptr);
};

// A small plate (8-bit) at the size of the region: stretched, then cut at half.
cv::Mat atRegionSize(const cv::Mat& small, cv::Size size);

// The nail plate inside the fingertip's region: GrabCut seeded with the predicted nail (its core
// sure, the rest probable), the hand's outside sure background. Empty when the cut is not to be
// trusted: much smaller or larger than predicted, or elsewhere.
// `r` holds the region at about kPlateWorkWidth pixels a nail; the plate comes at its size.
cv::Mat findPlate(const SmallRegion& r, double nailWidth);

// The nail plate told from the skin round it by colour: one Gaussian (Lab) for the predicted
// nail's core, one for the hand's skin round the predicted nail; each pixel near the predicted nail
// goes to the likelier one. Empty when the result is not to be trusted.
cv::Mat classifyPlate(const cv::Mat& bgr, const cv::Mat& onHand, const cv::Mat& predicted, double nailWidth);

// How soft the photograph is round the nail: the Gaussian blur (pixels) that its edges show,
// from how much of their gradient energy a further blur of one pixel takes away.
double photoBlur(const cv::Mat& luma);

}  // namespace vznailplate
