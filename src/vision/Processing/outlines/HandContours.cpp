#include "vision/Processing/outlines/HandContours.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/tools/Tools.h"

namespace {

// The stages after this one read the first contour as the hand's. The search lists contours in
// the order it meets them, so a skin-coloured blob above the hand would come first: the contour
// of largest area goes to the front, the others keep their order behind it.
void putLargestFirst(VisionGroups& contours) {
  if (contours.size() < 2) return;
  auto largest = contours.begin();
  double largestArea = cv::contourArea(*largest);
  for (auto it = std::next(contours.begin()); it != contours.end(); ++it) {
    const double area = cv::contourArea(*it);
    if (area > largestArea) largest = it, largestArea = area;
  }
  std::rotate(contours.begin(), largest, std::next(largest));
}

}  // namespace

bool extractHandContours(Hand& hand, const cv::Mat& mask, VisionGroups& contours) {
  if (mask.empty()) return hand.contourFound;
  if (!hand.contourTool->getBinaryContours(mask, contours)) return false;
  putLargestFirst(contours);
  hand.contourFound = true;
  return true;
}

bool extractStoredContours(Hand& hand) {
  if (hand.maskFound) {
    if (!hand.contourTool->getBinaryContours(hand.mask, hand.contours)) return false;
    putLargestFirst(hand.contours);
    hand.contourFound = true;
  }
  return hand.contourFound;
}

bool computeHandHull(Hand& hand, VisionPoints& hull) {
  if (hand.contourFound && !hand.contours.empty()) {
    if (hand.contourTool->getConvexHull(hand.contours.front(), hand.hull)) {
      hand.hullFound = true;
      if (&hull != &hand.hull) hull = hand.hull;
    }
  }
  return hand.hullFound;
}

bool densifyHandContour(Hand& /*hand*/, const VisionPoints& contour, VisionPoints& out) {
  if (contour.empty()) return false;
  out = contour;
  return densifyContour(out);
}
