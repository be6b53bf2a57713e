/*
 * Holds one finger's points and paints a nail texture at them. applyNailTexture scales the
 * texture, turns it by the angle from points[0] to points[8], and copies its opaque pixels onto
 * the photo around the chosen anchor. Both points must be set beforehand, and painting overwrites
 * the stored angle.
 */
#include "vision/Processing/hand/Finger.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/tools/Tools.h"

Finger::Finger() {
  reset();
}

// The box, the texture, the point list and the contour list keep their contents.
void Finger::reset() {
  id = 0;
  params.fill(0);
  points.fill(cv::Point(0, 0));
  flags.fill(false);
  values.fill(0);
  angle = 0;
}

float Finger::computeAngle(cv::Point2f tip, cv::Point2f bottom) {
  float result;
  // A vertical nail is handled apart to avoid dividing by zero; two equal points give 0.
  if (bottom.x == tip.x) {
    result = bottom.y < tip.y ? 180.0f : 0.0f;
  } else {
    const float slope = (bottom.y - tip.y) / (bottom.x - tip.x);
    const double d = std::atan(slope) * 180.0 / CV_PI;
    // The arctangent covers only half a turn, so the side of the bottom picks the half. A bottom
    // 10 right and 10 down gives 90 - 45 = 45; 10 left and 10 up has the same slope but gives 90 -
    // 225 = -135.
    result = bottom.x > tip.x ? static_cast<float>(90.0 - d) : static_cast<float>(90.0 - (d + 180.0));
  }
  angle = result;
  return result;
}

bool Finger::applyNailTexture(cv::Mat& photo, const cv::Mat& texture, int anchorMode) {
  if (photo.empty() || texture.empty()) return false;
  cv::Mat scaled, turned;
  resizeTexture(texture, scaled, 100);
  cv::Point2f center(static_cast<float>(scaled.cols / 2), static_cast<float>(scaled.rows / 2));
  // The centre goes in by reference, and the blend below uses whatever it holds after the turn.
  rotateTexture(scaled, turned, center);
  if (anchorMode == 1) {
    blendTexture(photo, turned, cv::Point2f(points[0]), center);
  } else if (anchorMode == 0) {
    blendTexture(photo, turned, cv::Point2f(points[8]), center);
  }
  return true;
}

bool Finger::resizeTexture(const cv::Mat& texture, cv::Mat& out, int width) {
  if (texture.empty()) return false;
  // Keeps the proportions, truncated: a 200 by 300 texture at width 100 becomes 150 high.
  const int height =
      static_cast<int>(static_cast<float>(width) * static_cast<float>(texture.rows) / static_cast<float>(texture.cols));
  cv::resize(texture, out, cv::Size(width, height), 0, 0, cv::INTER_AREA);
  return true;
}

bool Finger::rotateTexture(const cv::Mat& texture, cv::Mat& out, cv::Point2f& center) {
  const float a = computeAngle(cv::Point2f(points[0]), cv::Point2f(points[8]));
  rotate(texture, out, center, a);
  return true;
}

bool Finger::blendTexture(cv::Mat& photo, const cv::Mat& texture, cv::Point2f anchor, cv::Point2f center) {
  const int dx = static_cast<int>(anchor.x - center.x);
  const int dy = static_cast<int>(anchor.y - center.y);
  // An anchor off the photo, or on its row or column 0, paints nothing yet still returns true.
  if (!(anchor.x > 0 && anchor.x < photo.cols && anchor.y > 0 && anchor.y < photo.rows)) return true;
  CV_Assert(photo.type() == CV_8UC4 && texture.type() == CV_8UC4);
  // Clips the texture to the photo. An anchor x of 30 with a centre x of 50 gives dx = -20, so
  // painting starts at photo column 0 with texture column 20.
  const int x0 = std::max(dx, 0), x1 = std::min(dx + texture.cols, photo.cols);
  const int y0 = std::max(dy, 0), y1 = std::min(dy + texture.rows, photo.rows);
  for (int y = y0; y < y1; ++y) {
    auto* out = photo.ptr<cv::Vec4b>(y);
    const auto* in = texture.ptr<cv::Vec4b>(y - dy);
    for (int x = x0; x < x1; ++x) {
      const cv::Vec4b& t = in[x - dx];
      // Copied whole or not at all: there is no mixing, so half-transparent edge pixels leave the
      // photo as it was.
      if (t[3] > 250) out[x] = t;
    }
  }
  return true;
}
