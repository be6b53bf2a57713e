#pragma once

#include "vision/Processing/VisionCV.h"

// The contour operations of the vision core. Each Hand owns one; it keeps no state between
// calls. Contours are external contours with simple chain approximation.
class Contours {
 public:
  // Binarises the single-channel source at 120 into image, finds its contours and draws them.
  bool getContours(const cv::Mat& src, VisionGroups& contours, cv::Mat& image);
  // The contours of the source binarised at 120; true when there is one.
  bool getBinaryContours(const cv::Mat& src, VisionGroups& contours);
  // Erases the contours with fewer points than minimum or more than maximum (0: open side).
  bool filterContoursBySize(VisionGroups& contours, int minimum, int maximum);
  bool getConvexHull(const VisionPoints& points, VisionPoints& hull);
  // The integer mean of the set pixels, (0, 0) for none.
  cv::Point getNonZeroCentroid(const cv::Mat& mask);

  // Nail search: the up to 256 sharpest points at step k round the ring (false below 2k + 1).
  bool getSharpPoints(const VisionPoints& contour, VisionPoints& out, int k);
  // The up to 8 sharpest points at step 1 round the ring (false below 3 points).
  bool getSharpRingPoints(const VisionPoints& points, VisionPoints& out);
  bool sampleContour(const VisionPoints& contour, VisionPoints& out, int step);
  // Up to 8 points farther from the centre than both neighbours along the list.
  void getDistancePeaks(const VisionPoints& points, cv::Point center, VisionPoints& out);

  // Finger search on the outline: the 200 sharpest points at step k (false below 2k + 1).
  bool getSharpestPoints(const VisionPoints& outline, VisionPoints& points, VisionIndices& indices, int k);
  // The 200 largest local peaks and 200 smallest local valleys of the distance from the centre,
  // comparing each point with the points 30 steps away; nothing below 61 points.
  void getDistanceExtrema(const VisionPoints& outline, cv::Point center, VisionPoints& peakPoints,
                          VisionIndices& peakIndices, VisionPoints& valleyPoints, VisionIndices& valleyIndices);

 private:
  VisionGroups contours_;
};
