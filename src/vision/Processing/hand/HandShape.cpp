/*
 * Measures the hand on its mask: the palm's centre and radius, the image edges the hand reaches,
 * and a code for the shape beyond the palm. computeHandCondition takes a palm centre and an
 * orientation code, so those two are worked out first. The orientation and condition steps store
 * their boxes in the Hand, while getPalmCenter leaves it unchanged.
 */
#include "vision/Processing/hand/HandShape.h"

#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"

std::pair<cv::Point, double> getPalmCenter(Hand& /*hand*/, const cv::Mat& mask) {
  // The distances are found within the box round the hand and a pixel more, where the box does not
  // reach the mask's edge: beyond it the mask is empty, so every path to the nearest empty pixel
  // from inside it meets that ring first, and the distances are the whole mask's.
  cv::Rect box = mask.type() == CV_8UC1 ? cv::boundingRect(mask) : cv::Rect(0, 0, mask.cols, mask.rows);
  if (box.empty()) box = cv::Rect(0, 0, mask.cols, mask.rows);
  box = cv::Rect(box.x - 1, box.y - 1, box.width + 2, box.height + 2) & cv::Rect(0, 0, mask.cols, mask.rows);
  cv::Mat distance;
  cv::distanceTransform(mask(box), distance, cv::DIST_L2, cv::DIST_MASK_3);
  double max = 0;
  cv::minMaxLoc(distance, nullptr, &max);
  cv::Mat scaled;
  // Scaling puts the greatest distance at 255, and rounding lets near ties join the mean: with max
  // 40 the factor is 6.375, so 39.95 gives 254.7 and counts as 255. An empty mask has max 0 and
  // ends as centre (0, 0) with radius 0.
  distance.convertTo(scaled, CV_8U, max > 0 ? 255.0 / max : 0.0);
  float sx = 0, sy = 0, count = 0;
  for (int y = 0; y < scaled.rows; ++y) {
    const uchar* row = scaled.ptr<uchar>(y);
    for (int x = 0; x < scaled.cols; ++x) {
      if (row[x] == 255) sx += static_cast<float>(x + box.x), sy += static_cast<float>(y + box.y), count += 1;
    }
  }
  if (count > 1) sx /= count, sy /= count;
  return {cv::Point(static_cast<int>(sx), static_cast<int>(sy)), max};
}

int computeHandOrientation(Hand& hand, const cv::Mat& mask, const VisionGroups& contours) {
  if (hand.contours.empty() || contours.empty()) return -1;
  hand.handBox = cv::boundingRect(contours.front());
  const int w = mask.cols, h = mask.rows;
  const auto touched = [&](const cv::Rect& strip) {
    const cv::Rect overlap = strip & hand.handBox;
    return overlap.width != 0 || overlap.height != 0;
  };
  const bool right = touched({w - 5, 0, 5, h});
  const bool left = touched({0, 0, 5, h});
  // The top and bottom strips stop 6 pixels short of the sides, so a small box in a corner counts
  // as touching the side only.
  const bool bottom = touched({6, h - 5, w - 12, 5});
  const bool top = touched({6, 0, w - 12, 5});
  const int n = right + left + bottom + top;
  if (n == 4) return 8;
  if (n == 0) return 0;
  if (n == 1) return right ? 1 : left ? 4 : bottom ? 12 : 11;
  if (n == 2) {
    if (right && bottom) return 2;
    if (right && top) return 3;
    if (left && bottom) return 5;
    if (left && top) return 6;
    // Two opposite edges give 7, as does a hand on three edges that include both left and right.
    return 7;
  }
  if (!left) return 9;
  if (!right) return 10;
  return 7;
}

int computeHandCondition(Hand& hand, const cv::Mat& mask, cv::Point palmCenter, int orientation) {
  switch (orientation) {
    case 8:
      return 1;
    case 0:
      return 4;
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
      return -1;
    default:
      break;
  }
  // Codes 1 to 3 touch the right edge, so the part left of the palm centre is examined; 4 to 6
  // touch the left edge and use the right part. Code -1 leaves the region empty and returns -1.
  cv::Rect region;
  if (orientation >= 1 && orientation <= 3) {
    region = {0, 0, palmCenter.x, mask.rows};
  } else if (orientation >= 4 && orientation <= 6) {
    region = {palmCenter.x, 0, mask.cols - palmCenter.x, mask.rows};
  }
  region &= cv::Rect(0, 0, mask.cols, mask.rows);
  if (region.width <= 0 || region.height <= 0) return -1;
  VisionGroups contours;
  cv::findContours(mask(region), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  hand.contourTool->filterContoursBySize(contours, 100, 1000);
  if (contours.empty()) return -1;
  // The box is measured from the region's corner, so for codes 4 to 6 its x counts from the palm
  // centre.
  hand.conditionBox = cv::boundingRect(contours.front());
  const float r = static_cast<float>(hand.conditionBox.width) / static_cast<float>(hand.conditionBox.height);
  if (r < 0.8f) return 2;
  if (r > 1.5f) return 3;
  return 0;
}
