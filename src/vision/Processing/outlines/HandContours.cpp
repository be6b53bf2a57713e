#include "vision/Processing/outlines/HandContours.h"

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/tools/Tools.h"

bool extractHandContours(Hand& hand, const cv::Mat& mask, VisionGroups& contours) {
  if (mask.empty()) return hand.contourFound;
  if (!hand.contourTool->getBinaryContours(mask, contours)) return false;
  hand.contourFound = true;
  return true;
}

bool extractStoredContours(Hand& hand) {
  if (hand.maskFound) {
    if (!hand.contourTool->getBinaryContours(hand.mask, hand.contours)) return false;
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
