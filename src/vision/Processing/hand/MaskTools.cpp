/*
 * Filters a mask's blobs by area and averages the positions of its set pixels. The two functions
 * share no state and report an unusable mask through their return value.
 */
#include "vision/Processing/hand/MaskTools.h"

#include <opencv2/imgproc.hpp>

#include "vision/Processing/tools/Tools.h"

bool MaskTools::filterBlobsByArea(cv::Mat& mask, double minimum, double maximum) {
  if (mask.empty()) return false;
  VisionGroups contours;
  cv::findContours(mask.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  if (contours.empty()) return false;
  std::erase_if(contours, [&](const VisionPoints& c) {
    // This is the area inside the line through the border pixels' centres, less than the pixel
    // count: a solid 10 by 10 square gives 81.
    const double area = cv::contourArea(c, false);
    return (minimum > 0 && area < minimum) || (maximum > 0 && area > maximum);
  });
  cv::Mat kept = cv::Mat::zeros(mask.size(), CV_8UC1);
  cv::drawContours(kept, contours, -1, cv::Scalar(255), cv::FILLED, cv::LINE_8);
  // The mask gets a new buffer, so another cv::Mat that shared the old pixels does not see the
  // change.
  mask = kept;
  return true;
}

bool MaskTools::getMassCenter(const cv::Mat& mask, cv::Point& center, int32_t& count) {
  if (mask.empty()) return false;
  int32_t sx = 0, sy = 0;
  count = 0;
  for (int y = 0; y < mask.rows; ++y) {
    const uchar* row = mask.ptr<uchar>(y);
    for (int x = 0; x < mask.cols; ++x) {
      if (row[x]) sx += x, sy += y, ++count;
    }
  }
  if (count == 0) {
    writeLog("getMassCenter: the mask has no set pixel");
    return false;
  }
  center = {sx / count, sy / count};
  return true;
}
