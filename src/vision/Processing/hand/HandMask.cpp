/*
 * Turns a BGR image into a filled hand mask and finds the mask's mass centre. The two getHandMask
 * variants classify pixels in their own way, then share outlineMask, so their results have the
 * same form. They return the mask without storing it in the Hand; getMaskCenter reads the Hand's
 * mask and contourFound, so both must be set before it is called.
 */
#include "vision/Processing/hand/HandMask.h"

#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/hand/MaskTools.h"
#include "vision/Processing/hand/SkinModel.h"

namespace {

// Opening, external contours of at least 100 points, drawn filled.
cv::Mat outlineMask(Hand& hand, const cv::Mat& classified) {
  cv::Mat opened;
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5));
  cv::morphologyEx(classified, opened, cv::MORPH_OPEN, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
                   cv::morphologyDefaultBorderValue());
  VisionGroups contours;
  cv::findContours(opened, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  hand.contourTool->filterContoursBySize(contours, 100, 0);
  // Only outer contours were collected, so drawing them filled also closes holes inside the hand.
  // If no contour is left, the result is all zero.
  cv::Mat result = cv::Mat::zeros(classified.size(), CV_8UC1);
  if (!contours.empty()) cv::drawContours(result, contours, -1, cv::Scalar(255), cv::FILLED, cv::LINE_8);
  return result;
}

}  // namespace

cv::Mat getHandMask(Hand& hand, const cv::Mat& src, int /*area*/) {
  CV_Assert(src.channels() == 3);
  cv::Mat mask = cv::Mat::zeros(src.size(), CV_8UC1);
  const SkinModel model;
  segmentSkinYCrCb(src, mask, model.ranges(), 3, 3, false);
  return outlineMask(hand, mask);
}

cv::Mat getHandMask(Hand& hand, const cv::Mat& src, cv::Vec3b touchedColor, int minimumArea, float threshold) {
  CV_Assert(src.channels() == 3);
  cv::Mat mask = cv::Mat::zeros(src.size(), CV_8UC1);
  segmentByTouchColor(src, mask, touchedColor, threshold);
  MaskTools::filterBlobsByArea(mask, minimumArea, 1048576);
  return outlineMask(hand, mask);
}

cv::Point getMaskCenter(Hand& hand) {
  cv::Point center(0, 0);
  if (hand.contourFound) {
    MaskTools::getMassCenter(hand.mask, center, hand.maskPixelCount);
    hand.massCenter = center;
    hand.massCenterFound = true;
  }
  return center;
}
