#pragma once

namespace cv {
class Mat;
}

// GrabCut's first round from a mask of cv::GC_BGD, GC_FGD, GC_PR_BGD and GC_PR_FGD: the same
// labels as cv::grabCut(bgr, mask, {}, bgd, fgd, 1, cv::GC_INIT_WITH_MASK), found in less time.
// The colour models are made as OpenCV makes them (k-means from cv::theRNG(), which moves on
// exactly as it does there); the graph cut leaves out the pixels whose label is fixed. A fixed
// pixel's link to its side (nine times the largest link between neighbours) outweighs all its links
// to its eight neighbours, so every minimum cut keeps it on its side: its links to unknown
// neighbours become theirs to that side, and the cut over the unknown pixels alone is the same.
class VZPlateCut {
 public:
  // `bgr`: 8-bit, three channels; `mask`: 8-bit, its size, continuous. The unknown pixels of
  // `mask` (GC_PR_*) get their labels; false, with `mask` as it was, where cv::grabCut throws (a
  // colour model that cannot be made).
  static bool cutOnce(const cv::Mat& bgr, cv::Mat& mask);
};
